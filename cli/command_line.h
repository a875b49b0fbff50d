#pragma once
// The options and operands of one command, read by getopt_long.

#include <map>
#include <string>
#include <vector>

namespace cli {

struct KnownOption {
  const char* longName;  // "output"
  char shortName;        // 'o', or 0 for none
  bool takesValue;
};

struct CommandLine {
  std::map<std::string, std::string> options;  // by long name; "" for a flag
  std::vector<std::string> operands;
  std::string error;  // what is wrong, when not empty
  bool has(const std::string& name) const { return options.contains(name); }
};

// arguments[0] is the command's name. "--help" and "-h" are always known.
CommandLine readCommandLine(const std::vector<std::string>& arguments,
                            const std::vector<KnownOption>& known);

}  // namespace cli
