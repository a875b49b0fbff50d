#pragma once
// The command line of the host program:
//   oac [--drive L=DIR]... [--printer PATH|none] | --help | --version

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct Options {
  enum class Action { Run, Help, Version };
  Action action = Action::Run;
  // Drive letters in capitals ('@' for the current drive) and their folders.
  std::map<char, std::filesystem::path> drives;
  // Where printed bytes go; nothing: the machine has no printer port.
  std::optional<std::filesystem::path> printer = std::filesystem::path("LPT1.TXT");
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
