/*
 * Reads a whole file from the host and, for a data file, parses it into records. Failures come
 * back as text naming the file; a parse failure also gets a line number, which LineCounter works
 * out from the byte where the reader's current item began.
 */
#include "cli/data_file_input.h"

#include <algorithm>

#include "cli/messages.h"
#include "console/failures.h"
#include "host/host_files.h"
#include "store/data_file_reader.h"

namespace cli {

std::size_t LineCounter::lineOf(std::size_t position) {
  position = std::min(position, bytes_.size());
  if (position < counted_) {
    counted_ = 0;
    line_ = 1;
  }
  const std::string_view between = bytes_.substr(counted_, position - counted_);
  line_ += static_cast<std::size_t>(std::count(between.begin(), between.end(), '\n'));
  counted_ = position;
  return line_;
}

bool readInputFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
  if (const auto status = host::readHostFile(path, bytes, kLargestInput);
      status != host::DiskStatus::Ok) {
    error = path.string() + ": " + diskStatusText(status);
    return false;
  }
  // Exactly 67,108,864 bytes still pass this test.
  if (bytes.size() > kLargestInput) {
    error = path.string() + ": larger than 64 MiB, more than any file of records";
    return false;
  }
  return true;
}

std::optional<std::vector<oac::Record>> loadDataFile(const std::filesystem::path& path,
                                                     std::string& error) {
  std::string bytes;
  if (!readInputFile(path, bytes, error)) return std::nullopt;
  // Declared outside the try block, because the handler asks it where the failing item began.
  oac::DataFileReader reader(bytes);
  try {
    return oac::readRecords(reader);
  } catch (const oac::FatalFailure& failure) {
    const std::size_t line = LineCounter(bytes).lineOf(reader.itemStart());
    error = path.string() + ":" + std::to_string(line) + ": " +
            std::string(oac::failureMessage(failure.code));
    return std::nullopt;
  }
}

}  // namespace cli
