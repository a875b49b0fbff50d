#pragma once
// Menu key "5": the records of the sorted table whose chosen field equals a
// typed value, copied in row order into the result table and listed.

#include "console/output_channel.h"
#include "store/program.h"

namespace oac {

void searchRecords(Program& program);

// One more hit: hitCount goes up by one and sortedTable row takes that place
// in the result table ("PLEASE WAIT" on a cleared screen).
void addHit(Program& program, int row);

// Result rows 1..hitCount with their totals. On the screen: cleared first and
// held until the space bar. On the printer: the screen's record lines, and
// nothing after the count line.
void listResults(Program& program, Destination destination);

}  // namespace oac
