#pragma once
// What a disk answer means as a failure of loading or saving.

#include "console/failures.h"
#include "host/disk.h"

namespace oac {

FailureCode failureCodeOf(host::DiskStatus status);

}  // namespace oac
