#pragma once
// dataPath on the disk: the drive before the first colon and the file name after it.

#include <optional>
#include <string_view>

#include "host/disk.h"

namespace oac {

struct DiskFile {
  char drive;  // '@' or 'A'..'Y'
  host::DosName name;
  friend bool operator==(const DiskFile&, const DiskFile&) = default;
};

// Nothing when the path is malformed ("Bad file number").
std::optional<DiskFile> diskFileOf(std::string_view dataPath);

}  // namespace oac
