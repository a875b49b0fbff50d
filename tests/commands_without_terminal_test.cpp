// The commands run from the real binary with no terminal anywhere, and every
// one of them explains itself.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli/csv.h"
#include "tests/support/fixture.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

namespace oac {
namespace {

using testing::runCommand;

// Checks the oac commands from outside: their output, exit status and messages when there is no
// terminal. shell runs the real binary through popen, where redirections can be part of the
// arguments, while runCommand takes a list of words and gives stdout and stderr apart. The tests
// cover export as CSV and JSON, help, wrong command lines, and files that cannot be written or are
// too large. In the statuses checked, 0 is success, 1 a failure while working and 2 a refused
// command line. The last two tests call the CSV reader and writer directly.
struct Shell {
  int status;
  std::string out;
};

// stdin from /dev/null; what the command's redirections leave on stdout.
Shell shell(const std::string& arguments) {
  // The arguments go to the shell as they are, unquoted, so a caller can add redirections, and a
  // path with blanks would fall apart.
  const std::string command = std::string(OAC_BINARY) + " " + arguments + " </dev/null";
  // A status of -1 stays when the pipe cannot be opened, and is also set below when the command
  // did not exit by itself; no expected status equals it.
  Shell result{-1, {}};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char block[4096];
  // fread returns 0 at the end of the output, which ends the loop. Reading to the end before
  // pclose keeps the command from blocking on a full pipe.
  while (const std::size_t got = std::fread(block, 1, sizeof block, pipe))
    result.out.append(block, got);
  const int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(CommandsWithoutTerminal, TheBinaryExportsWithNoTerminal) {
  // stderr is joined to stdout, so a stray message would break the exact comparison too.
  const Shell run = shell("export " + testing::fixturePath("one_record.oac") + " 2>&1");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "OAC,COUNTY,STATE,BASIN,PROSPECT,OWNER,GROSS MILES,NET MILES,FOLD/TYPE,YEAR "
                     "SHOT,WATTI BASE,TUBE FILE\r\n"
                     "OAC-1,COUNTY A,ST,BASIN A,PROSPECT A,OWNER A,12.5,10,2D,1981,W-1,T-1\r\n");
  const Shell json = shell("export --format=json " + testing::fixturePath("one_record.oac"));
  EXPECT_EQ(json.out, "[\n  {\"OAC\": \"OAC-1\", \"COUNTY\": \"COUNTY A\", \"STATE\": \"ST\", "
                      "\"BASIN\": \"BASIN A\", "
                      "\"PROSPECT\": \"PROSPECT A\", \"OWNER\": \"OWNER A\", \"GROSS MILES\": "
                      "12.5, \"NET MILES\": 10, "
                      "\"FOLD/TYPE\": \"2D\", \"YEAR SHOT\": \"1981\", \"WATTI BASE\": \"W-1\", "
                      "\"TUBE FILE\": \"T-1\"}\n]\n");
  // No records still make a valid JSON document, an empty array; -f is the short form of --format.
  EXPECT_EQ(shell("export -f json " + testing::fixturePath("zero_records.oac")).out, "[]\n");
}

// Texts through the code page 437 table, a quote, a backslash and a comma in
// them; numbers in the file's text in CSV, as JSON numbers in JSON.
TEST(CommandsWithoutTerminal, ExportQuotesAndEscapesTextsAndWritesTheirCharacters) {
  testing::TempFolder folder;
  // The first OAC is unquoted with a quote inside it, so the quote is part of the text. Bytes 81h
  // and 01h stand for u with diaeresis and a smiling face in code page 437. The number .25 has no
  // leading zero, which JSON does not allow.
  folder.write("W.OAC", "A\"B\\C,\"\x81\x01 x\",\"a,b\",\"S\"\r\n\"P\",\"O\",1.5,-2\r\n"
                        "\"F\",\"Y\",\"W\",\"T\"\r\n"
                        "\"B-2\",\"C\",\"S\",\"B\"\r\n\"P\",\"O\",0,.25\r\n"
                        "\"F\",\"Y\",\"W\",\"T\"\r\n\x1a");
  const std::string file = (folder.path() / "W.OAC").string();
  const auto csv = runCommand({"export", file});
  EXPECT_EQ(csv.status, 0) << csv.err;
  // CSV doubles the quote and encloses that field, leaves the backslash alone, encloses the field
  // with a comma and keeps .25 as the file has it.
  EXPECT_EQ(csv.out, "OAC,COUNTY,STATE,BASIN,PROSPECT,OWNER,GROSS MILES,NET MILES,FOLD/TYPE,YEAR "
                     "SHOT,WATTI BASE,TUBE FILE\r\n"
                     "\"A\"\"B\\C\",\u00fc\u263a x,\"a,b\",S,P,O,1.5,-2,F,Y,W,T\r\n"
                     "B-2,C,S,B,P,O,0,.25,F,Y,W,T\r\n");
  const auto json = runCommand({"export", "--format", "json", file});
  EXPECT_EQ(json.status, 0) << json.err;
  // JSON escapes both the quote and the backslash, and .25 becomes 0.25.
  EXPECT_EQ(json.out,
            "[\n  {\"OAC\": \"A\\\"B\\\\C\", \"COUNTY\": \"\u00fc\u263a x\", \"STATE\": \"a,b\", "
            "\"BASIN\": \"S\", \"PROSPECT\": \"P\", \"OWNER\": \"O\", \"GROSS MILES\": 1.5, "
            "\"NET MILES\": -2, \"FOLD/TYPE\": \"F\", \"YEAR SHOT\": \"Y\", \"WATTI BASE\": \"W\", "
            "\"TUBE FILE\": \"T\"},\n"
            "  {\"OAC\": \"B-2\", \"COUNTY\": \"C\", \"STATE\": \"S\", \"BASIN\": \"B\", "
            "\"PROSPECT\": \"P\", \"OWNER\": \"O\", \"GROSS MILES\": 0, \"NET MILES\": 0.25, "
            "\"FOLD/TYPE\": \"F\", \"YEAR SHOT\": \"Y\", \"WATTI BASE\": \"W\", "
            "\"TUBE FILE\": \"T\"}\n]\n");
}

TEST(CommandsWithoutTerminal, HelpNamesEveryCommand) {
  const Shell help = shell("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* command : {"oac export", "oac import", "oac list", "oac check"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  for (const char* command : {"export", "import", "list", "check"}) {
    SCOPED_TRACE(command);
    const auto run = runCommand({command, "--help"});
    EXPECT_EQ(run.status, 0);
    // rfind with position 0 can match only at the start, so this tests that the help begins with
    // the usage line.
    EXPECT_EQ(run.out.rfind(std::string("usage: oac ") + command, 0), 0u);
    EXPECT_EQ(runCommand({command, "-h"}).out, run.out);
  }
}

TEST(CommandsWithoutTerminal, AWrongCommandLineIsStatusTwoWithTheReason) {
  struct Case {
    std::vector<std::string> arguments;
    std::string reason;
  };
  const std::string file = testing::fixturePath("one_record.oac");
  for (const Case& c :
       {Case{{"export", file, "--bogus"}, "oac export: unknown option --bogus"},
        Case{{"export", file, "-o"}, "oac export: -o needs a value"},
        Case{{"export", file, "--output"}, "oac export: --output needs a value"},
        Case{{"export", file, "--format", "xml"}, "oac export: --format is csv or json"},
        Case{{"export"}, "oac export: wants one FILE.OAC"},
        Case{{"import", file}, "oac import: wants IN.csv and FILE.OAC"},
        Case{{"list", file, file}, "oac list: wants one FILE.OAC"},
        Case{{"check", "-x"}, "oac check: unknown option -x"}}) {
    SCOPED_TRACE(c.reason);
    const auto run = runCommand(c.arguments);
    EXPECT_EQ(run.status, 2);
    // Only the start of stderr is compared, so more text may follow the reason.
    EXPECT_EQ(run.err.rfind(c.reason, 0), 0u) << run.err;
  }
}

TEST(CommandsWithoutTerminal, ExportToAFileThatCannotBeWrittenIsAFailure) {
  const auto run =
      runCommand({"export", testing::fixturePath("one_record.oac"), "-o", "/nonexistent/out.csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("/nonexistent/out.csv: "), std::string::npos);
  // A full disk behind standard output is no success either.
  const Shell full = shell("export " + testing::fixturePath("one_record.oac") + " 2>&1 >/dev/full");
  // The order of the redirections matters: 2>&1 first ties stderr to the pipe read here, and only
  // then does stdout go to /dev/full, where writes fail for lack of space. The other way round the
  // message would be lost as well.
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.out.find("standard output could not be written"), std::string::npos);
}

TEST(CommandsWithoutTerminal, ExportNeverWritesOverTheDataFile) {
  testing::TempFolder folder;
  const std::string bytes = testing::readFixture("one_record.oac");
  folder.write("W.OAC", bytes);
  // The output path has an extra "." in it, so it names the same file with a different spelling;
  // comparing the two texts would not catch it.
  const auto run = runCommand({"export", (folder.path() / "W.OAC").string(), "-o",
                               (folder.path() / "." / "W.OAC").string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(folder.read("W.OAC"), bytes);
}

TEST(CommandsWithoutTerminal, AnEndlessInputIsRefusedWithoutFillingMemory) {
  // /dev/zero never ends, so the size has to be checked while reading; waiting for the end of the
  // input would not return.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"check", "/dev/zero"},
        std::vector<std::string>{"list", "/dev/zero"},
        std::vector<std::string>{"import", "/dev/zero", "/tmp/NONE.OAC"}}) {
    SCOPED_TRACE(arguments.front());
    const auto run = runCommand(arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("oac: /dev/zero: larger than 64 MiB", 0), 0u) << run.err;
  }
}

TEST(CsvReader, ReadsQuotedFieldsLineEndsAndMarks) {
  // The literal is split after BF because the letter a would otherwise be read as one more
  // hexadecimal digit. The mark at the start is dropped, a doubled quote gives one, and blank
  // lines make no row.
  const cli::CsvTable table =
      cli::readCsv("\xEF\xBB\xBF" "a,\"b \"\"q\"\", c\"\r\n\r\n\"x\ny\",\n\nlast,\"\"");
  EXPECT_TRUE(table.problems.empty());
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(table.rows[0].fields, (std::vector<std::string>{"a", "b \"q\", c"}));
  EXPECT_EQ(table.rows[1].fields, (std::vector<std::string>{"x\ny", ""}));
  EXPECT_EQ(table.rows[1].line, 3u);
  EXPECT_EQ(table.rows[2].fields, (std::vector<std::string>{"last", ""}));
  EXPECT_EQ(table.rows[2].line, 6u);
}

TEST(CsvReader, WritesWhatItReads) {
  std::string out;
  // One field for each reason to quote: a comma, a quote and line ends. The empty field at the end
  // is written as nothing after the last comma and must still come back as a field.
  const std::vector<std::string> fields{"plain", "a,b", "say \"hi\"", "cr\rlf\n", ""};
  cli::appendCsvRow(out, fields);
  EXPECT_EQ(out, "plain,\"a,b\",\"say \"\"hi\"\"\",\"cr\rlf\n\",\r\n");
  const cli::CsvTable table = cli::readCsv(out);
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows[0].fields, fields);
}

}  // namespace
}  // namespace oac
