#include "commands/record_listing.h"

#include "console/print_statement.h"

namespace oac {

namespace {
constexpr int kLeftColumn = 8;
constexpr int kRightColumn = 50;
}  // namespace

void recordBlock(OutputChannel& channel, const Record& record, char oacSeparator,
                 MileageTotals& totals) {
  printStatement(channel, {record.oac, oacSeparator});
  printStatement(channel, {TabTo{kLeftColumn}, "COUNTY: ", ';', record.county, ';'});
  printStatement(channel, {TabTo{kRightColumn}, "STATE: ", ';', record.state});
  printStatement(channel, {TabTo{kLeftColumn}, "BASIN: ", ';', record.basin, ';'});
  printStatement(channel, {TabTo{kRightColumn}, "FOLD/TYPE: ", ';', record.foldType});
  printStatement(channel, {TabTo{kLeftColumn}, "OWNER: ", ';', record.owner});
  printStatement(channel, {TabTo{kLeftColumn}, "PROSPECT: ", ';', record.prospect, ';'});
  printStatement(channel, {TabTo{kRightColumn}, "YEAR SHOT: ", ';', record.yearShot});
  printStatement(channel, {TabTo{kLeftColumn}, "WATTI BASE: ", ';', record.wattiBase, ';'});
  printStatement(channel, {TabTo{kRightColumn}, "TUBE FILE: ", ';', record.tubeFile});
  printStatement(channel, {TabTo{kLeftColumn}, "GROSS MILES: ", ';', record.grossMiles, ';'});
  printStatement(channel, {TabTo{kRightColumn}, "NET MILES: ", ';', record.netMiles});
  totals.grossTotal = totals.grossTotal + record.grossMiles;
  totals.netTotal = totals.netTotal + record.netMiles;
  printStatement(channel, {""});
}

void totalsBlock(OutputChannel& channel, Single grossTotal, Single netTotal, int count,
                 std::string_view closingText) {
  printStatement(channel, {"TOTAL GROSS MILES = ", ';', grossTotal});
  printStatement(channel, {"TOTAL PROPRIETARY MILES = ", ';', netTotal});
  // The label is out before the difference is formed, so an "Overflow" of it
  // stands right after the label.
  printStatement(channel, {"TOTAL NON-PROPRIETARY MILES = ", ';'});
  printStatement(channel, {grossTotal - netTotal});
  printStatement(channel, {""});
  printStatement(channel, {"TOTAL = ", ';', Single::fromInt(count), ';', closingText});
}

namespace {

MileageTotals listRows(OutputChannel& channel, const RecordTable& table, int count,
                       char oacSeparator) {
  MileageTotals totals;
  for (int row = 1; row <= count; ++row) recordBlock(channel, table[row], oacSeparator, totals);
  return totals;
}

void listOnScreen(Console& console, const RecordTable& table, int count) {
  console.clearScreen();
  const MileageTotals totals = listRows(console.screen(), table, count, ';');
  totalsBlock(console.screen(), totals.grossTotal, totals.netTotal, count,
              " OAC'S - SPACE TO CONTINUE");
  // Only the space bar leaves the listing; every other key is read and dropped.
  while (console.waitKey() != " ") {
  }
}

// The screen keeps what it shows while the printer works.
// A failure on the way (an "Overflow" of the totals) comes after every byte
// printed before it: those go to the printer first, and the printer's own
// failure, had it refused one of them, is the one reported.
void listOnPrinter(PrinterChannel& printer, const RecordTable& table, int count, PaperForm form) {
  const bool full = form == PaperForm::FullListing;
  printer.holdBytes();
  try {
    const MileageTotals totals = listRows(printer, table, count, full ? ',' : ';');
    totalsBlock(printer, totals.grossTotal, totals.netTotal, count, " OAC'S");
    if (full) printStatement(printer, {""});
  } catch (...) {
    printer.sendHeld();
    throw;
  }
  printer.endListing();
}

}  // namespace

void listRecords(Console& console, const RecordTable& table, int count, Destination destination,
                 PaperForm paperForm) {
  if (destination == Destination::Printer)
    listOnPrinter(console.printer(), table, count, paperForm);
  else
    listOnScreen(console, table, count);
}

}  // namespace oac
