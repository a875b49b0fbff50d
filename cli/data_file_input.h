#pragma once
// A data file named by its host path, read by the screens' own reader.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "store/record_tables.h"

namespace cli {

// The line (from 1) of the byte at position.
std::size_t lineOfPosition(const std::string& bytes, std::size_t position);

// The files the commands read are held whole; nothing they are meant for comes
// near this size (200 records of the longest fields take well under 1 MiB).
inline constexpr std::size_t kLargestInput = 64 * 1024 * 1024;

// The whole file, or false and error set to "FILE: what is wrong" (no such
// file, unreadable, larger than kLargestInput).
bool readInputFile(const std::filesystem::path& path, std::string& bytes, std::string& error);

// The records of the file, or nothing and error set to "FILE:LINE: message"
// (the message the screens would end with) or "FILE: File not found".
std::optional<std::vector<oac::Record>> loadDataFile(const std::filesystem::path& path,
                                                     std::string& error);

}  // namespace cli
