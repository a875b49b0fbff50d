#pragma once
// What a disk answer means as a failure, for every access to the disk.

#include "console/failures.h"
#include "host/disk.h"

namespace oac {

// Loading and saving read and write a file; a directory search writes nothing
// and looks for no one file.
enum class DiskAccess { File, Search };

// The failure of a disk answer other than Ok. For a search, the answers that
// only a write can give are any other failure ("Disk Media Error").
FailureCode failureCodeOf(host::DiskStatus status, DiskAccess access = DiskAccess::File);

}  // namespace oac
