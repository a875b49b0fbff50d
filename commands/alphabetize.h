#pragma once
// The end of the entry: every record of the entry table into ascending OAC
// order in the sorted table, the terminator dropped, and the order copied back.

#include "store/program.h"

namespace oac {

// recordCount counts the terminator row on entry and the records on return.
// One wait screen is shown for every position, the terminator's included.
void alphabetize(Program& program);

}  // namespace oac
