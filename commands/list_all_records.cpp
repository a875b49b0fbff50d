#include "commands/list_all_records.h"

#include "commands/record_listing.h"
#include "console/print_statement.h"

namespace oac {

namespace {

void listOnScreen(Program& program) {
  Console& console = program.console;
  RecordTables& tables = program.tables;
  console.clearScreen();
  const MileageTotals totals = listRows(console.screen(), tables.sortedTable, tables.recordCount, ';');
  totalsBlock(console.screen(), totals.grossTotal, totals.netTotal, tables.recordCount,
              " OAC'S - SPACE TO CONTINUE");
  // Only the space bar leaves the listing; every other key is read and dropped.
  while (console.waitKey() != " ") {
  }
}

void listOnPrinter(Program& program) {
  // The menu stays on the screen while the printer works.
  PrinterChannel& printer = program.console.printer();
  RecordTables& tables = program.tables;
  const MileageTotals totals = listRows(printer, tables.sortedTable, tables.recordCount, ',');
  totalsBlock(printer, totals.grossTotal, totals.netTotal, tables.recordCount, " OAC'S");
  printStatement(printer, {""});
  printer.endListing();
}

}  // namespace

void listAllRecords(Program& program, Destination destination) {
  if (destination == Destination::Printer)
    listOnPrinter(program);
  else
    listOnScreen(program);
}

}  // namespace oac
