/*
 * Runs the import command: it turns a CSV file into records and saves them as a data file. The
 * steps go from harmless to lasting: command line, target name, CSV contents, a look at the
 * target, and the write at the very end. A problem at any step before the write returns with the
 * target untouched.
 */
#include "cli/command_line.h"
#include "cli/data_file_input.h"
#include "cli/messages.h"
#include "cli/record_import.h"
#include "cli/subcommands.h"
#include "host/dos_name.h"
#include "host/folder_disk.h"
#include "store/data_file_writer.h"

namespace cli {

int importCommand(const std::vector<std::string>& arguments, CommandOutput& output) {
  const CommandLine line = readCommandLine(arguments, {{"replace", 0, false}});
  const CommandUsage usage{"import", importUsage(), output};
  if (line.has("help")) return usage.help();
  if (!line.error.empty()) return usage.wrong(line.error);
  if (line.operands.size() != 2) return usage.wrong("wants IN.csv and FILE.OAC");
  const std::string& in = line.operands[0];
  const std::filesystem::path target = line.operands[1];

  // The file is saved the way the program saves its data files, so it needs a
  // name that the program's disk can hold.
  const auto name = host::dosNameOfHostFile(target.filename().string());
  if (!name)
    return usage.wrong(target.string() +
                 ": not a data file name (up to 8 characters, a dot, up to 3 more)");

  std::string csv;
  std::string error;
  if (!readInputFile(in, csv, error)) return dataProblem(output, error);
  const ImportResult result = recordsFromCsv(csv);
  if (!result.problems.empty()) {
    // Each call adds a line to the error output and its status is dropped here; the closing
    // message below supplies the one that is returned.
    for (const ImportProblem& problem : result.problems)
      dataProblem(output, in + ":" + std::to_string(problem.line) + ": " + problem.what);
    return dataProblem(output, target.string() + " was not written");
  }

  // A bare name such as NEW.OAC has an empty parent path, which stands for the current folder.
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  host::FolderDisk disk(folder);
  std::string existing;
  // Only the status matters: the read shows whether the name is taken, and its bytes are not used.
  const auto found = disk.readFile('@', *name, existing);
  if (found == host::DiskStatus::Ok && !line.has("replace"))
    return dataProblem(output, target.string() + ": exists; --replace replaces it");
  // NotFound is the normal case for a new file. Another failure leaves open whether a file is
  // there, so the command stops before writing, even with --replace.
  if (found != host::DiskStatus::Ok && found != host::DiskStatus::NotFound)
    return dataProblem(output, target.string() + ": " + diskStatusText(found));

  auto table = std::make_unique<oac::RecordTable>();
  int row = 0;
  // Records go into the table from row 1, so after the loop row is both the last row used and the
  // number of records. recordsFromCsv gives back no more than oac::kTableRows of them.
  for (const oac::Record& record : result.records) (*table)[++row] = record;
  oac::DataFileSource bytes(*table, row);
  if (const auto status = disk.replaceFile('@', *name, bytes); status != host::DiskStatus::Ok)
    return dataProblem(output, target.string() + ": " + diskStatusText(status));
  return kExitOk;
}

}  // namespace cli
