#pragma once
// The commands that run without a terminal: oac export, import, list, check.

#include <optional>
#include <string>
#include <vector>

#include "cli/command_output.h"

namespace cli {

// Runs the command named by arguments[0] with the rest as its arguments and
// returns its exit status; nothing when arguments[0] names no command.
std::optional<int> runSubcommand(const std::vector<std::string>& arguments, CommandOutput& output);

int exportCommand(const std::vector<std::string>& arguments, CommandOutput& output);
int importCommand(const std::vector<std::string>& arguments, CommandOutput& output);
int listCommand(const std::vector<std::string>& arguments, CommandOutput& output);
int checkCommand(const std::vector<std::string>& arguments, CommandOutput& output);

// The commands in a few lines, for oac --help.
std::string commandsSummary();
std::string exportUsage();
std::string importUsage();
std::string listUsage();
std::string checkUsage();

}  // namespace cli
