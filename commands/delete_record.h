#pragma once
// Menu key "2": removes the record of a typed OAC by moving every later row
// up by one place in both the entry and the sorted table.

#include "store/program.h"

namespace oac {

// No confirmation, and no message when no row holds the OAC. When several
// rows hold it, the first of them goes.
void deleteRecord(Program& program);

// Moves entry rows row+1..recordCount down by one, writing each moved row into
// the sorted table too, with "PLEASE WAIT" for every row moved. Returns the
// count that recordCount is to receive; recordCount itself is left alone.
int removeRow(Program& program, int row);

}  // namespace oac
