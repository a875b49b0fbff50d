/*
 * Turns a disk status into the failure code that a load or save reports.
 */
#include "store/disk_failures.h"

namespace oac {

FailureCode failureCodeOf(host::DiskStatus status) {
  switch (status) {
    case host::DiskStatus::NotFound: return FailureCode::FileNotFound;
    case host::DiskStatus::TooManyFiles: return FailureCode::TooManyFiles;
    case host::DiskStatus::DiskFull: return FailureCode::DiskFull;
    case host::DiskStatus::WriteProtect: return FailureCode::DiskWriteProtect;
    case host::DiskStatus::NotReady: return FailureCode::DiskNotReady;
    case host::DiskStatus::IoError: return FailureCode::DeviceIoError;
    case host::DiskStatus::Ok:  // not a failure; never asked for
    case host::DiskStatus::MediaError: break;
  }
  // MediaError ends here, and so would Ok or a value outside the enumeration, so callers test for
  // Ok before they ask.
  return FailureCode::DiskMediaError;
}

}  // namespace oac
