#pragma once
// A disk that holds one file in memory, for the fuzz targets.

#include <string>

#include "host/disk.h"

namespace oac::fuzzing {

class MemoryDisk : public host::Disk {
 public:
  explicit MemoryDisk(std::string bytes) : bytes_(std::move(bytes)) {}
  host::DiskStatus readFile(char, const host::DosName&, std::string& bytes) override {
    bytes = bytes_;
    return host::DiskStatus::Ok;
  }
  using host::Disk::replaceFile;
  // The pieces gathered into the one file.
  host::DiskStatus replaceFile(char, const host::DosName&, host::ByteSource& bytes) override {
    bytes_ = host::allBytesOf(bytes);
    return host::DiskStatus::Ok;
  }
  host::DiskStatus findFiles(char, const host::DosName&,
                             std::vector<host::DosName>& found) override {
    found = {{"FUZZ", "OAC"}};
    return host::DiskStatus::Ok;
  }
  // The rescue is kept beside the file, in memory too.
  host::DiskStatus writeRescue(char, const host::DosName&, std::string_view bytes,
                               std::string& writtenName) override {
    rescued_ = bytes;
    writtenName = "FUZZ.OAC.rescue";
    return host::DiskStatus::Ok;
  }
  const std::string& bytes() const { return bytes_; }
  const std::string& rescued() const { return rescued_; }

 private:
  std::string bytes_;
  std::string rescued_;
};

}  // namespace oac::fuzzing
