#pragma once
// The listings: one block of labelled fields per record, and the block of
// mileage totals with the count, on the screen or on paper.

#include <string_view>

#include "console/console.h"
#include "console/output_channel.h"
#include "console/single.h"
#include "store/record_tables.h"

namespace oac {

// Running sums in row order, each addition rounded to single precision.
struct MileageTotals {
  Single grossTotal;
  Single netTotal;
};

// The record's six labelled lines and an empty line. oacSeparator is ';' (the
// screen form, "COUNTY: " beside a short OAC) or ',' (the OAC alone on its
// line). The record's miles are added to the totals after the last labelled
// line and before the empty one, so an "Overflow" of a sum ends the program
// just there.
void recordBlock(OutputChannel& channel, const Record& record, char oacSeparator,
                 MileageTotals& totals);

// The three total lines, an empty line, and "TOTAL = " with the count and the
// closing text.
void totalsBlock(OutputChannel& channel, Single grossTotal, Single netTotal, int count,
                 std::string_view closingText);

// The full listing and the search results differ only on paper.
enum class PaperForm { FullListing, SearchResults };

// Rows 1..count of a table, each a recordBlock, then the totalsBlock. On the
// screen: cleared first, ';' after each OAC, and held until the space bar. On
// the printer, then the listing ends: the search results with the screen's
// lines, the full listing with each OAC alone on its line and one empty line
// after the count.
void listRecords(Console& console, const RecordTable& table, int count, Destination destination,
                 PaperForm paperForm);

}  // namespace oac
