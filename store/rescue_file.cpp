#include "store/rescue_file.h"

#include <new>

#include "console/print_statement.h"
#include "store/data_file_writer.h"
#include "store/data_path.h"

namespace oac {

std::optional<RescueOutcome> rescueUnsavedChanges(Program& program) {
  if (!program.unsavedChanges) return std::nullopt;
  const auto file = diskFileOf(program.loadedDataPath);
  if (!file) return RescueOutcome{};

  // While records are being added, the new ones stand only in the entry table,
  // and the row being typed is not complete yet.
  const RecordTables& tables = program.tables;
  RescueOutcome outcome;
  try {
    const std::string bytes = program.addingRecords
                                  ? dataFileBytes(tables.entryTable, tables.recordCount - 1)
                                  : dataFileBytes(tables.sortedTable, tables.recordCount);
    outcome.written = program.disk.writeRescue(file->drive, file->name, bytes, outcome.fileName) ==
                      host::DiskStatus::Ok;
  } catch (const std::bad_alloc&) {
    // Still no memory for the file's bytes: the notice says so.
    outcome = {};
  }
  return outcome;
}

void writeRescueNotice(Console& console, const RescueOutcome& outcome) {
  Screen& screen = console.screen();
  if (screen.column() != 1) screen.lineEnd();
  if (outcome.written)
    printStatement(screen, {"UNSAVED CHANGES WRITTEN TO ", ';', outcome.fileName});
  else
    printStatement(screen, {"UNSAVED CHANGES COULD NOT BE WRITTEN"});
}

}  // namespace oac
