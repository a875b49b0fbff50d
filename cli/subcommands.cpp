/*
 * Maps the first word of a command line to one of four handlers and supplies the help texts for
 * them. The handler's integer is passed back unchanged as the exit status, while an empty optional
 * means that no handler ran, so a caller can tell an unknown word from a command that ended with
 * 0. The texts are fixed strings with no link to the code that parses options, so both have to be
 * changed together.
 */
#include "cli/subcommands.h"

namespace cli {

// The whole vector goes to the handler, its own name still at index 0: for {"check", "A.OAC"}
// checkCommand receives both strings, and its first operand is at index 1.
std::optional<int> runSubcommand(const std::vector<std::string>& arguments, CommandOutput& output) {
  // This test has to come first, because front() on an empty vector is undefined.
  if (arguments.empty()) return std::nullopt;
  const std::string& name = arguments.front();
  // Names match exactly, case included, so "Export" falls through to the empty result.
  if (name == "export") return exportCommand(arguments, output);
  if (name == "import") return importCommand(arguments, output);
  if (name == "list") return listCommand(arguments, output);
  if (name == "check") return checkCommand(arguments, output);
  return std::nullopt;
}

// The meaning of exit status 2 is spelled out in this text alone; checkUsage repeats just 0 and 1.
std::string commandsSummary() {
  return "Commands without a terminal (oac COMMAND --help for each):\n"
         "  oac export FILE.OAC [-o OUT] [--format csv|json]\n"
         "                     the records as CSV (or JSON), to stdout or OUT\n"
         "  oac import IN.csv FILE.OAC [--replace]\n"
         "                     a CSV checked as typed records and saved as FILE.OAC\n"
         "  oac list FILE.OAC [--where FIELD=TEXT] [--raw]\n"
         "                     the printed listing (or search result) to stdout\n"
         "  oac check FILE.OAC...\n"
         "                     what to know about each file before trusting it\n"
         "  Exit status: 0 all went well, 1 a data problem, 2 a wrong command line.\n";
}

// This is the one help text that lists all twelve column names; importUsage refers the reader
// here, so a renamed column has to be corrected in this list.
std::string exportUsage() {
  return "usage: oac export FILE.OAC [-o OUT] [--format csv|json]\n"
         "\n"
         "Writes the records of FILE.OAC, in file order, to stdout (or OUT).\n"
         "CSV: a header row naming the twelve fields (OAC, COUNTY, STATE, BASIN,\n"
         "PROSPECT, OWNER, GROSS MILES, NET MILES, FOLD/TYPE, YEAR SHOT, WATTI BASE,\n"
         "TUBE FILE), then one row per record; RFC 4180 quoting, CR LF line ends,\n"
         "UTF-8; each number in the text the data file holds for it.\n"
         "\n"
         "  -o, --output OUT     write to the file OUT instead of stdout\n"
         "  -f, --format FORMAT  csv (the default) or json: an array of objects with\n"
         "                       the same names, numbers as JSON numbers\n"
         "  -h, --help           show this text\n";
}

// The limits are typed into the text as plain digits, so a changed limit in the code does not
// reach it.
std::string importUsage() {
  return "usage: oac import IN.csv FILE.OAC [--replace]\n"
         "\n"
         "Reads a CSV as spreadsheets write it (a byte-order mark or none, CR LF or\n"
         "LF, quoted or bare fields) with a header row naming the twelve fields of\n"
         "oac export in any order and any case. Every field is checked as a typed\n"
         "one: characters of code page 437 only, no double quote, at most 253\n"
         "characters; numbers as a prompt reads them. At most 200 records. Every\n"
         "problem is listed as IN.csv:LINE: COLUMN: what, and then nothing is written.\n"
         "A clean file is saved as FILE.OAC the way the program saves (crash-safe).\n"
         "FILE.OAC needs a name the program can open: up to 8 characters, a dot and\n"
         "up to 3 more.\n"
         "\n"
         "  --replace            replace FILE.OAC when it exists\n"
         "  -h, --help           show this text\n";
}

// The five field names are those searchFieldNamed accepts, and choices 4 and 5 are keys of
// mainMenu; a change to either belongs here too.
std::string listUsage() {
  return "usage: oac list FILE.OAC [--where FIELD=TEXT] [--raw]\n"
         "\n"
         "Writes the listing that menu choice 4 prints (every record, then the\n"
         "totals) to stdout. With --where, the printed result of a search (choice 5):\n"
         "the records whose FIELD (OAC, COUNTY, STATE, BASIN or PROSPECT) is exactly\n"
         "TEXT, case included.\n"
         "\n"
         "  -w, --where FIELD=TEXT  list only the records that match\n"
         "  --raw                   the printer's own bytes (code page 437, CR LF);\n"
         "                          without it, UTF-8 with LF line ends\n"
         "  -h, --help              show this text\n";
}

// Byte positions count from 0 here, unlike table rows, which start at 1.
std::string checkUsage() {
  return "usage: oac check FILE.OAC...\n"
         "\n"
         "Reads each file as the program loads it and writes its record count and,\n"
         "one line each as FILE:LINE: what, everything to know before trusting it:\n"
         "the failure a load would end with (and at which byte, from 0), more than 200\n"
         "records, duplicate OACs, OACs not in capitals, and records that a save\n"
         "would write differently (numbers written another way, texts that would not\n"
         "survive a save, bytes after the end mark).\n"
         "Exit status 0 when there is nothing to report, 1 otherwise.\n"
         "\n"
         "  -h, --help           show this text\n";
}

}  // namespace cli
