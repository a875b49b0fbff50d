#pragma once
// Menu keys "3" and "4": every record of the sorted table with the totals.

#include "console/output_channel.h"
#include "store/program.h"

namespace oac {

// On the screen: cleared first, and held until the space bar. On the printer:
// the OAC alone on the first line of each block, one empty line after the
// count, and back to the menu at once.
void listAllRecords(Program& program, Destination destination);

}  // namespace oac
