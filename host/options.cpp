/*
 * Turns the command line into either a filled Options or one error text, stopping at the first
 * mistake. A single pass over the arguments separates each value from its name and stores it, with
 * readDrive and commandWords taking apart the two values that have an inner form. Rules that
 * involve two arguments are checked after the pass, so their order on the command line does not
 * matter. The help and version texts are only built here; the caller gets them as strings.
 */
#include "host/options.h"

#include <algorithm>

namespace host {
namespace {

// "L=DIR": a drive letter A to Y in either case, or '@', then a folder.
bool readDrive(std::string_view value, Options& options, std::string& error) {
  // Three characters are the least that can fit: "C=" names no folder and is refused.
  if (value.size() < 3 || value[1] != '=') {
    error = "--drive wants L=DIR, not \"" + std::string(value) + "\"";
    return false;
  }
  char letter = value[0];
  // Folded before the range check and the map lookup, so both see capitals only. A 'z' is left as
  // it is and refused below, quoted as typed.
  if (letter >= 'a' && letter <= 'y') letter = static_cast<char>(letter - 'a' + 'A');
  if (!(letter == '@' || (letter >= 'A' && letter <= 'Y'))) {
    error = "drive letter must be A to Y or @, not \"" + std::string(1, value[0]) + "\"";
    return false;
  }
  // Compared after folding, so c=/a and C=/b clash.
  if (options.drives.contains(letter)) {
    error = "drive " + std::string(1, letter) + " given twice";
    return false;
  }
  // Everything after the first '=' is the folder: C=/a=b gives /a=b. Whether it exists is not
  // looked at here.
  options.drives[letter] = std::filesystem::path(value.substr(2));
  return true;
}

// The words of a print command: split on blanks, nothing quoted or expanded,
// since no shell ever sees it.
std::vector<std::string> commandWords(std::string_view command) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < command.size()) {
    const std::size_t start = command.find_first_not_of(" \t", at);
    if (start == command.npos) break;
    // No blank follows the last word, so npos is cut to the length: in "lp -d office" the third
    // word runs from 6 to 12.
    const std::size_t end = std::min(command.find_first_of(" \t", start), command.size());
    words.emplace_back(command.substr(start, end - start));
    at = end;
  }
  return words;
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string_view>& arguments) {
  Options options;
  std::string error;
  // The printer and the encoding start with defaults, so their fields cannot tell whether the user
  // set them; these flags can.
  bool printerGiven = false;
  bool encodingGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    std::optional<std::string_view> value;
    // Only the first '=' splits, so --drive=C=/data leaves the value C=/data for readDrive.
    if (const auto equals = argument.find('=');
        argument.starts_with("--") && equals != argument.npos) {
      value = argument.substr(equals + 1);
      argument = argument.substr(0, equals);
    }
    const bool takesValue = argument == "--drive" || argument == "--printer" ||
                            argument == "--print-command" || argument == "--print-encoding";
    if (!takesValue && value) return {std::nullopt, std::string(argument) + " takes no value"};
    if (takesValue && !value) {
      if (i + 1 >= arguments.size())
        return {std::nullopt, std::string(argument) + " needs a value"};
      // The next argument is taken whatever it looks like, even with leading dashes; moving i on
      // keeps it from being read again as an option.
      value = arguments[++i];
    }
    // Help and version do not end the pass: a mistake further on is still reported, and the later
    // of the two wins.
    if (argument == "--help" || argument == "-h") {
      options.action = Options::Action::Help;
    } else if (argument == "--version") {
      options.action = Options::Action::Version;
    } else if (argument == "--drive") {
      if (!readDrive(*value, options, error)) return {std::nullopt, error};
    } else if (argument == "--printer") {
      if (printerGiven) return {std::nullopt, "--printer given twice"};
      if (value->empty()) return {std::nullopt, "--printer needs a file, a device or none"};
      printerGiven = true;
      // The bare word none clears the default path; a file of that name can be given as ./none.
      if (*value == "none") options.printer.reset();
      else options.printer = std::filesystem::path(*value);
    } else if (argument == "--print-command") {
      if (options.printCommand) return {std::nullopt, "--print-command given twice"};
      options.printCommand = commandWords(*value);
      // A value of blanks alone splits into no words, which would leave no program to run.
      if (options.printCommand->empty()) return {std::nullopt, "--print-command needs a command"};
    } else if (argument == "--print-encoding") {
      if (encodingGiven) return {std::nullopt, "--print-encoding given twice"};
      encodingGiven = true;
      if (*value == "utf-8" || *value == "UTF-8" || *value == "utf8")
        options.printEncoding = Options::PrintEncoding::Utf8;
      else if (*value == "cp437" || *value == "CP437")
        options.printEncoding = Options::PrintEncoding::Cp437;
      else
        return {std::nullopt,
                "--print-encoding is utf-8 or cp437, not \"" + std::string(*value) + "\""};
    } else {
      return {std::nullopt, "unknown argument \"" + std::string(arguments[i]) + "\""};
    }
  }
  // Tests the flag, not options.printer, which holds its default path even when only a print
  // command was given.
  if (printerGiven && options.printCommand)
    return {std::nullopt, "--printer and --print-command cannot be given together"};
  if (encodingGiven && !options.printCommand)
    return {std::nullopt, "--print-encoding is for --print-command"};
  return {options, {}};
}

// Starts at 1 to pass over the program name. The views point into argv, but the result holds
// copies.
ParsedOptions parseOptions(int argc, const char* const* argv) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return parseOptions(arguments);
}

// The drive range, default printer and encoding names repeat what the parser and Options hold, so
// a change there needs one here.
std::string usageText() {
  return "usage: oac [--drive L=DIR]... [--printer PATH|none]\n"
         "       oac [--drive L=DIR]... --print-command \"CMD ARGS...\" [--print-encoding "
         "utf-8|cp437]\n"
         "       oac COMMAND [options] ARGS    (export, import, list, check)\n"
         "       oac --help | --version\n"
         "\n"
         "Keeps an inventory of OAC records in .OAC data files.\n"
         "\n"
         "  --drive L=DIR      drive L (A to Y, or @) is the folder DIR; every drive\n"
         "                     not given is the working folder\n"
         "  --printer PATH     printed listings are appended to PATH (default LPT1.TXT\n"
         "                     in the working folder); none: there is no printer\n"
         "  --print-command \"CMD ARGS...\"\n"
         "                     each printed listing is one job on the input of CMD\n"
         "                     (for example \"lp -d office\"); the words are split on\n"
         "                     blanks and run without a shell\n"
         "  --print-encoding utf-8|cp437\n"
         "                     what CMD receives: UTF-8 text with LF (the default),\n"
         "                     or the printer's own bytes with CR LF\n"
         "  --help             show this text\n"
         "  --version          show the version\n"
         "\n"
         "Keys: the menus take one key, exactly as typed. While a line is typed:\n"
         "  Enter accept, Backspace/Del delete, Left/Right/End move, Ctrl+End or\n"
         "  Ctrl-E erase to the end, Esc erase the line, Ins or Ctrl-R insert mode,\n"
         "  Tab blanks, Ctrl-C end the program (\"*Break*\", status 130).\n"
         "\n"
         "Files: NAME.OAC in the folder of its drive (names match in any case);\n"
         "  LPT1.TXT, printer output, appended; NAME.OAC.rescue, unsaved changes\n"
         "  written when a failure, SIGTERM or SIGHUP ends the program.\n"
         "See oac(1).\n";
}

std::string versionText() { return std::string("oac ") + OAC_VERSION + "\n"; }

}  // namespace host
