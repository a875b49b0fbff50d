/*
 * Each override but planCrashRescue looks at its optional failure first and forwards to the
 * wrapped disk only while that is empty. Two of the fields cover a pair of calls: readFailure
 * answers both readFile and loadFile, replaceFailure both replaceFile and saveFile. A failure is
 * not used up by a call, so it answers every matching call until the test resets the field.
 */
#pragma once
// A disk that passes every call to another one, or answers it with a failure on
// demand without touching the disk underneath.

#include <optional>

#include "host/disk.h"

namespace oac::testing {

class FaultyDisk : public host::Disk {
 public:
  // Only a reference is kept, so the wrapped disk must outlive this one.
  explicit FaultyDisk(host::Disk& disk) : disk_(disk) {}

  host::DiskStatus readFile(char drive, const host::DosName& file, std::string& bytes) override {
    return readFailure ? *readFailure : disk_.readFile(drive, file, bytes);
  }
  using host::Disk::replaceFile;
  // This override would hide the base's other replaceFile forms from callers; the using
  // declaration keeps them reachable.
  host::DiskStatus replaceFile(char drive, const host::DosName& file,
                               host::ByteSource& bytes) override {
    return replaceFailure ? *replaceFailure : disk_.replaceFile(drive, file, bytes);
  }
  host::DiskStatus loadFile(char drive, const host::DosName& file,
                            std::unique_ptr<host::FileReader>& reader,
                            std::unique_ptr<host::HeldFile>& held) override {
    if (readFailure) {
      // A file held from an earlier load is let go, so after a failed load the caller has none to
      // pass to saveFile.
      held.reset();
      return *readFailure;
    }
    return disk_.loadFile(drive, file, reader, held);
  }
  host::DiskStatus saveFile(host::HeldFile* held, char drive, const host::DosName& file,
                            host::ByteSource& bytes, host::SaveReport& report) override {
    // Cleared before the choice, so that a forced failure leaves no result of an earlier save in
    // it.
    report = {};
    return replaceFailure ? *replaceFailure : disk_.saveFile(held, drive, file, bytes, report);
  }
  host::DiskStatus findFiles(char drive, const host::DosName& pattern,
                             std::vector<host::DosName>& found) override {
    return findFailure ? *findFailure : disk_.findFiles(drive, pattern, found);
  }
  host::DiskStatus writeRescue(char drive, const host::DosName& file, std::string_view bytes,
                               std::string& writtenName) override {
    return rescueFailure ? *rescueFailure : disk_.writeRescue(drive, file, bytes, writtenName);
  }
  void planCrashRescue(char drive, const host::DosName& file,
                       host::CrashRescuePlaces& places) override {
    disk_.planCrashRescue(drive, file, places);
  }

  std::optional<host::DiskStatus> readFailure;
  std::optional<host::DiskStatus> replaceFailure;
  std::optional<host::DiskStatus> findFailure;
  std::optional<host::DiskStatus> rescueFailure;

 private:
  host::Disk& disk_;
};

}  // namespace oac::testing
