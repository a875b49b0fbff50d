#pragma once
// What a command writes: its standard output and its messages, kept until it
// ends so that tests can read them and main can pass them on.

#include <string>

namespace cli {

struct CommandOutput {
  std::string out;
  std::string err;
};

// Exit statuses of the commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitDataProblem = 1;
inline constexpr int kExitUsage = 2;

}  // namespace cli
