/*
 * Writes unsaved records to a rescue file and tells the user how that went. The rows are chosen
 * first, then laid out as data file bytes and handed to the disk; the outcome feeds the notice.
 */
#include "store/rescue_file.h"

#include <algorithm>
#include <new>

#include "console/print_statement.h"
#include "store/data_file_writer.h"
#include "store/data_path.h"

namespace oac {

RescueRows rescueRows(const Program& program) noexcept {
  const RecordTables& tables = program.tables;
  // While adding, recordCount includes the row being typed: a count of 5 rescues rows 1 to 4, and
  // a count of 0 gives -1, which the clamp lifts to 0.
  const int rows = program.addingRecords ? tables.recordCount - 1 : tables.recordCount;
  return {program.addingRecords ? tables.entryTable : tables.sortedTable,
          std::clamp(rows, 0, kTableRows)};
}

std::optional<RescueOutcome> rescueUnsavedChanges(Program& program) {
  if (!program.unsavedChanges) return std::nullopt;
  const auto file = diskFileOf(program.loadedDataPath);
  // An unwritten outcome, not nothing: there are changes to lose, and the caller can still report
  // that.
  if (!file) return RescueOutcome{};

  RescueOutcome outcome;
  try {
    const RescueRows rescued = rescueRows(program);
    const std::string bytes = dataFileBytes(rescued.table, rescued.rows);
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
  // Ends a partly filled line so the notice starts in column 1.
  if (screen.column() != 1) screen.lineEnd();
  if (outcome.written)
    printStatement(screen, {"UNSAVED CHANGES WRITTEN TO ", ';', outcome.fileName});
  else
    printStatement(screen, {"UNSAVED CHANGES COULD NOT BE WRITTEN"});
}

}  // namespace oac
