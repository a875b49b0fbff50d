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
  host::DiskStatus replaceFile(char, const host::DosName&, std::string_view bytes) override {
    bytes_ = bytes;
    return host::DiskStatus::Ok;
  }
  host::DiskStatus findFiles(char, const host::DosName&, std::vector<host::DosName>& found) override {
    found = {{"FUZZ", "OAC"}};
    return host::DiskStatus::Ok;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace oac::fuzzing
