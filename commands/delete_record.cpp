#include "commands/delete_record.h"

#include <string>

#include "console/wait_screen.h"

namespace oac {

namespace {

// One row down by one place, field by field: each field into the entry row,
// then the value just moved into the sorted row.
void moveRowDown(Console& console, RecordTables& tables, int row) {
  Record& entry = tables.entryTable[row];
  const Record& next = tables.entryTable[row + 1];
  Record& sorted = tables.sortedTable[row];
  auto move = [&](auto Record::*field) {
    entry.*field = next.*field;
    sorted.*field = entry.*field;
  };
  move(&Record::oac);
  showWaitScreen(console);
  move(&Record::county);
  move(&Record::state);
  move(&Record::basin);
  move(&Record::prospect);
  move(&Record::owner);
  move(&Record::grossMiles);
  move(&Record::netMiles);
  move(&Record::foldType);
  move(&Record::yearShot);
  move(&Record::wattiBase);
  move(&Record::tubeFile);
}

}  // namespace

int removeRow(Program& program, int row) {
  const int last = program.tables.recordCount;
  for (int r = row; r <= last - 1; ++r) moveRowDown(program.console, program.tables, r);
  return last - 1;
}

void deleteRecord(Program& program) {
  Console& console = program.console;
  RecordTables& tables = program.tables;
  console.clearScreen();
  // Only compared, never stored: no check beyond the prompt's own.
  const std::string oac = console.inputText("OAC ");
  const int last = tables.recordCount;
  int newCount = last;
  for (int row = 1; row <= last; ++row) {
    if (compareText(tables.entryTable[row].oac, oac) != 0) continue;
    newCount = removeRow(program, row);
    showWaitScreen(console, "PLEASE WAIT - I'M DELETING");
    program.unsavedChanges = true;
    break;  // the first row holding the OAC goes, and no other
  }
  tables.recordCount = newCount;
}

}  // namespace oac
