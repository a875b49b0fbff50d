/*
 * Runs the export command: it reads one data file and gives its records as CSV or JSON, on
 * standard output or in a file. The command line is checked completely before any record is
 * loaded, and the text is complete before the output file is written. A data file that cannot be
 * read therefore leaves an earlier output file as it was.
 */
#include <filesystem>

#include "cli/command_line.h"
#include "cli/data_file_input.h"
#include "cli/messages.h"
#include "cli/record_export.h"
#include "cli/subcommands.h"
#include "host/host_files.h"

namespace cli {

int exportCommand(const std::vector<std::string>& arguments, CommandOutput& output) {
  const CommandLine line =
      readCommandLine(arguments, {{"output", 'o', true}, {"format", 'f', true}});
  const CommandUsage usage{"export", exportUsage(), output};
  // Help comes before the error test, so a line that asks for help ahead of a mistake gets the
  // usage text and status 0.
  if (line.has("help")) return usage.help();
  if (!line.error.empty()) return usage.wrong(line.error);
  if (line.operands.size() != 1) return usage.wrong("wants one FILE.OAC");
  const std::string format = line.has("format") ? line.options.at("format") : "csv";
  if (format != "csv" && format != "json")
    return usage.wrong("--format is csv or json, not \"" + format + "\"");

  if (line.has("output")) {
    // Writing the CSV over the data file itself would lose the records.
    std::error_code ignored;
    // For an output that does not exist yet the answer is false, and the error code keeps the call
    // from throwing, so the export goes on.
    if (std::filesystem::equivalent(line.options.at("output"), line.operands.front(), ignored))
      return usage.wrong("-o names FILE.OAC itself");
  }

  std::string error;
  const auto records = loadDataFile(line.operands.front(), error);
  if (!records) return dataProblem(output, error);
  std::string text = format == "json" ? recordsAsJson(*records) : recordsAsCsv(*records);
  if (!line.has("output")) {
    output.out = std::move(text);
    return kExitOk;
  }
  const std::string& out = line.options.at("output");
  if (const auto status = host::writeHostFile(out, text); status != host::DiskStatus::Ok)
    return dataProblem(output, out + ": " + diskStatusText(status));
  return kExitOk;
}

}  // namespace cli
