#pragma once
// The lines that every listing is made of: one block of labelled fields per
// record, and the block of mileage totals with the count.

#include <string_view>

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

// recordBlock for rows 1..count of a table, totals from 0; returns the totals.
MileageTotals listRows(OutputChannel& channel, const RecordTable& table, int count,
                       char oacSeparator);

}  // namespace oac
