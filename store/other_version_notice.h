#pragma once
// The line a save shows when the data file on the disk was no longer the one
// loaded or saved by this program: someone else saved, replaced or removed it.

#include "console/console.h"
#include "host/disk.h"

namespace oac {

// One line in capitals on the cleared screen, naming the file that now holds
// the other version, or saying that the file had been removed.
void writeOtherVersionNotice(Console& console, const host::SaveReport& report);

}  // namespace oac
