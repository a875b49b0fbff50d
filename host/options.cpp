#include "host/options.h"

namespace host {
namespace {

// "L=DIR": a drive letter A to Y in either case, or '@', then a folder.
bool readDrive(std::string_view value, Options& options, std::string& error) {
  if (value.size() < 3 || value[1] != '=') {
    error = "--drive wants L=DIR, not \"" + std::string(value) + "\"";
    return false;
  }
  char letter = value[0];
  if (letter >= 'a' && letter <= 'y') letter = static_cast<char>(letter - 'a' + 'A');
  if (!(letter == '@' || (letter >= 'A' && letter <= 'Y'))) {
    error = "drive letter must be A to Y or @, not \"" + std::string(1, value[0]) + "\"";
    return false;
  }
  if (options.drives.contains(letter)) {
    error = "drive " + std::string(1, letter) + " given twice";
    return false;
  }
  options.drives[letter] = std::filesystem::path(value.substr(2));
  return true;
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string_view>& arguments) {
  Options options;
  std::string error;
  bool printerGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    std::optional<std::string_view> value;
    if (const auto equals = argument.find('='); argument.starts_with("--") && equals != argument.npos) {
      value = argument.substr(equals + 1);
      argument = argument.substr(0, equals);
    }
    const bool takesValue = argument == "--drive" || argument == "--printer";
    if (!takesValue && value) return {std::nullopt, std::string(argument) + " takes no value"};
    if (takesValue && !value) {
      if (i + 1 >= arguments.size()) return {std::nullopt, std::string(argument) + " needs a value"};
      value = arguments[++i];
    }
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
      if (*value == "none") options.printer.reset();
      else options.printer = std::filesystem::path(*value);
    } else {
      return {std::nullopt, "unknown argument \"" + std::string(arguments[i]) + "\""};
    }
  }
  return {options, {}};
}

ParsedOptions parseOptions(int argc, const char* const* argv) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return parseOptions(arguments);
}

std::string usageText() {
  return "usage: oac [--drive L=DIR]... [--printer PATH|none]\n"
         "       oac COMMAND [options] ARGS    (export, import, list, check)\n"
         "       oac --help | --version\n"
         "\n"
         "Keeps an inventory of OAC records in .OAC data files.\n"
         "\n"
         "  --drive L=DIR      drive L (A to Y, or @) is the folder DIR; every drive\n"
         "                     not given is the working folder\n"
         "  --printer PATH     printed listings are appended to PATH (default LPT1.TXT\n"
         "                     in the working folder); none: there is no printer\n"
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
