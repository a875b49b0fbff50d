#pragma once
// What a command writes: its standard output and its messages, kept until it
// ends so that tests can read them and main can pass them on.

#include <string>
#include <utility>

namespace cli {

struct CommandOutput {
  std::string out;
  std::string err;
};

// Exit statuses of the commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitDataProblem = 1;
inline constexpr int kExitUsage = 2;

// How every command answers a data problem: "oac: what" on stderr, status 1.
inline int dataProblem(CommandOutput& output, const std::string& what) {
  output.err += "oac: " + what + "\n";
  return kExitDataProblem;
}

// How every command answers --help and a wrong command line: the usage text on
// stdout with status 0, or what is wrong and the usage text on stderr with 2.
class CommandUsage {
 public:
  CommandUsage(const char* command, std::string text, CommandOutput& output)
      : command_(command), text_(std::move(text)), output_(output) {}
  int help() const {
    output_.out = text_;
    return kExitOk;
  }
  int wrong(const std::string& what) const {
    output_.err = std::string("oac ") + command_ + ": " + what + "\n" + text_;
    return kExitUsage;
  }

 private:
  const char* command_;
  std::string text_;
  CommandOutput& output_;
};

}  // namespace cli
