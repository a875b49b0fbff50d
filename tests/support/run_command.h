#pragma once
// Runs one of the commands that need no terminal, in-process, and keeps what
// it wrote.

#include <string>
#include <vector>

#include "cli/subcommands.h"

namespace oac::testing {

struct CommandRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline CommandRun runCommand(const std::vector<std::string>& arguments) {
  cli::CommandOutput output;
  CommandRun run;
  run.status = cli::runSubcommand(arguments, output).value_or(-1);
  run.out = std::move(output.out);
  run.err = std::move(output.err);
  return run;
}

}  // namespace oac::testing
