#pragma once
// Loading and saving the data file.

#include "store/program.h"

namespace oac {

// Reads dataPath over the tables from row 1 and sets recordCount.
void loadRecords(Program& program);
// Rewrites dataPath from sortedTable rows 1..recordCount.
void saveRecords(Program& program);
// Copies sortedTable row into resultTable row hitCount; shows "PLEASE WAIT".
void copyResultRow(Program& program, int row);
// Clears the screen and shows "PLEASE WAIT" in its first line.
void showPleaseWait(Console& console);

}  // namespace oac
