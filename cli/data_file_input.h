#pragma once
// A data file named by its host path, read by the screens' own reader.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/record_tables.h"

namespace cli {

// The line (from 1) of a byte of the file. Each line is counted on from the
// position asked before, so positions asked in rising order cost one pass over
// the file; a position before the last counts from the start again.
class LineCounter {
 public:
  explicit LineCounter(std::string_view bytes) : bytes_(bytes) {}
  std::size_t lineOf(std::size_t position);

 private:
  std::string_view bytes_;
  std::size_t counted_ = 0;  // the bytes before this position are counted
  std::size_t line_ = 1;     // the line of the byte at counted_
};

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
