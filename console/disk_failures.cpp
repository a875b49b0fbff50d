/*
 * Maps a disk status and the kind of access to the failure code to report, with DiskMediaError for
 * whatever the switch leaves over.
 */
#include "console/disk_failures.h"

namespace oac {

FailureCode failureCodeOf(host::DiskStatus status, DiskAccess access) {
  const bool writing = access == DiskAccess::File;
  switch (status) {
    case host::DiskStatus::NotFound: return FailureCode::FileNotFound;
    case host::DiskStatus::NotReady: return FailureCode::DiskNotReady;
    case host::DiskStatus::TooManyFiles:
      // A search breaks out to the last return instead: TooManyFiles then gives code 72 rather
      // than 67, and the next three cases work alike.
      if (writing) return FailureCode::TooManyFiles;
      break;
    case host::DiskStatus::DiskFull:
      if (writing) return FailureCode::DiskFull;
      break;
    case host::DiskStatus::WriteProtect:
      if (writing) return FailureCode::DiskWriteProtect;
      break;
    case host::DiskStatus::IoError:
      if (writing) return FailureCode::DeviceIoError;
      break;
    case host::DiskStatus::Ok:  // not a failure; never asked for
    case host::DiskStatus::MediaError: break;
  }
  return FailureCode::DiskMediaError;
}

}  // namespace oac
