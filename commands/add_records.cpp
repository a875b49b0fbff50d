#include "commands/add_records.h"

#include <string>

#include "commands/alphabetize.h"
#include "commands/edit_duplicate.h"
#include "commands/stored_text_checks.h"
#include "console/print_statement.h"

namespace oac {

namespace {

constexpr int kFileNameColumn = 50;

void showHeader(Program& program, int row) {
  Screen& screen = program.console.screen();
  printStatement(screen, {"N=", ';', Single::fromInt(row), ';', " OF 300 MAX ", ';',
                          TabTo{kFileNameColumn}, program.fileName});
  printStatement(screen, {""});
}

// The lowest row before `row` holding the OAC, or 0.
int duplicateRow(const RecordTables& tables, const std::string& oac, int row) {
  const int last = row - 1;
  for (int j = 1; j <= last; ++j)
    if (compareText(tables.entryTable[j].oac, oac) == 0) return j;
  return 0;
}

void typeFields(Console& console, Record& record) {
  record.county = console.inputText("COUNTY ", checkStoredText);
  record.state = console.inputText("STATE ", checkStoredText);
  record.basin = console.inputText("BASIN ", checkStoredText);
  record.prospect = console.inputText("PROSPECT ", checkStoredText);
  record.owner = console.inputText("OWNER ", checkStoredText);
  record.foldType = console.inputText("FOLD/TYPE ", checkStoredText);
  record.yearShot = console.inputText("YEAR SHOT ", checkStoredText);
  record.wattiBase = console.inputText("WATTI BASE ", checkStoredText);
  record.tubeFile = console.inputText("TUBE FILE ", checkStoredText);
  record.grossMiles = console.inputNumber("GROSS MILES ", checkStoredNumber);
  record.netMiles = console.inputNumber("NET MILES ", checkStoredNumber);
}

}  // namespace

void addRecords(Program& program) {
  // Until alphabetizing has run, the rescue of unsaved changes reads the entry
  // table. The mark stays when the program is ended from inside this command.
  program.addingRecords = true;
  Console& console = program.console;
  RecordTables& tables = program.tables;
  for (;;) {
    console.clearScreen();
    tables.recordCount += 1;
    const int row = tables.recordCount;
    showHeader(program, row);

    // With all 200 rows taken, the pass has no row of its own: the OAC is held
    // here, so that "ZZZ" and the OAC of an existing row still work.
    const bool rowFits = row <= kTableRows;
    std::string oac;
    for (;;) {
      oac = console.inputText("OAC (ZZZ TO END) ", checkStoredText);
      if (rowFits || oac == "ZZZ" || duplicateRow(tables, oac, row) != 0) break;
      printStatement(console.screen(), {kTableFullText});
    }
    if (rowFits) tables.entryTable[row].oac = oac;

    if (oac == "ZZZ") {
      alphabetize(program);
      program.addingRecords = false;
      return;
    }
    if (const int j = duplicateRow(tables, oac, row); j != 0) {
      editDuplicate(program, j);
      continue;
    }
    typeFields(console, tables.entryTable[row]);
    program.unsavedChanges = true;
  }
}

}  // namespace oac
