#pragma once
// The command line of the host program:
//   oac [--drive L=DIR]... [--printer PATH|none | --print-command "CMD ARGS..."
//       [--print-encoding utf-8|cp437]] | --help | --version

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/print_encoding.h"

namespace host {

struct Options {
  enum class Action { Run, Help, Version };
  Action action = Action::Run;
  // Drive letters in capitals ('@' for the current drive) and their folders.
  std::map<char, std::filesystem::path> drives;
  // Where printed bytes go; nothing: the machine has no printer port.
  std::optional<std::filesystem::path> printer = std::filesystem::path("LPT1.TXT");
  // A command, split into its words, that takes each listing on its input as
  // one job; when given, it is the printer instead of the file.
  std::optional<std::vector<std::string>> printCommand;
  // What the print command receives: UTF-8 text with LF line ends, or the
  // printer's own code page 437 bytes with CR LF.
  using PrintEncoding = host::PrintEncoding;
  PrintEncoding printEncoding = PrintEncoding::Utf8;
};

struct ParsedOptions {
  std::optional<Options> options;  // nothing when the command line is wrong
  std::string error;               // what is wrong with it
};

ParsedOptions parseOptions(const std::vector<std::string_view>& arguments);
ParsedOptions parseOptions(int argc, const char* const* argv);

std::string usageText();
std::string versionText();

}  // namespace host
