/*
 * Copies a sorted record into the result table, then shows the wait screen.
 */
#include <stdexcept>

#include "console/print_statement.h"
#include "store/data_file.h"

namespace oac {

void copyResultRow(Program& program, int row) {
  RecordTables& tables = program.tables;
  // Rows count from 1, and hitCount must already include the new row, since it is the row written.
  if (row < 1 || row > kTableRows || tables.hitCount < 1 || tables.hitCount > kTableRows)
    throw std::logic_error("copyResultRow outside the tables");
  tables.resultTable[tables.hitCount] = tables.sortedTable[row];
  showPleaseWait(program.console);
}

void showPleaseWait(Console& console) {
  console.clearScreen();
  printStatement(console.screen(), {"PLEASE WAIT"});
  console.outputProgress();
}

}  // namespace oac
