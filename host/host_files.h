#pragma once
// Whole files named by host paths, and the standard streams: what the commands
// that run without a terminal read and write.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "host/disk.h"

namespace host {

// The whole content of a regular file (or anything that reads like one), when
// it holds at most limit bytes; of a longer one (or an endless device), limit
// plus one bytes. NotFound when there is no such file.
DiskStatus readHostFile(const std::filesystem::path& path, std::string& bytes, std::size_t limit);

// Creates the file, or empties an existing one, and writes bytes into it.
DiskStatus writeHostFile(const std::filesystem::path& path, std::string_view bytes);

// All of bytes to standard output or standard error; false when they could
// not be written (a closed pipe, a full disk).
bool writeStandardOutput(std::string_view bytes);
bool writeStandardError(std::string_view bytes);

}  // namespace host
