#pragma once
// The listing of a drive's files that match a pattern such as "A:*.OAC".

#include <string_view>

#include "console/screen.h"
#include "host/disk.h"

namespace oac {

// Writes the matching names on the screen at the cursor, six to a line, and
// leaves the cursor at the start of a line. No match, or a drive text that names
// no drive, is the fatal "File not found".
void listDirectory(Screen& screen, host::Disk& disk, std::string_view pattern);

}  // namespace oac
