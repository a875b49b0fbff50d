#include "cli/data_file_input.h"

#include <algorithm>

#include "console/failures.h"
#include "host/host_files.h"
#include "store/data_file_reader.h"
#include "console/disk_failures.h"

namespace cli {

std::size_t lineOfPosition(const std::string& bytes, std::size_t position) {
  position = std::min(position, bytes.size());
  return 1 + static_cast<std::size_t>(
                 std::count(bytes.begin(), bytes.begin() + static_cast<long>(position), '\n'));
}

bool readInputFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
  if (const auto status = host::readHostFile(path, bytes, kLargestInput);
      status != host::DiskStatus::Ok) {
    error = path.string() + ": " + std::string(oac::failureMessage(oac::failureCodeOf(status)));
    return false;
  }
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
  oac::DataFileReader reader(bytes);
  try {
    return oac::readRecords(reader);
  } catch (const oac::FatalFailure& failure) {
    error = path.string() + ":" + std::to_string(lineOfPosition(bytes, reader.itemStart())) + ": " +
            std::string(oac::failureMessage(failure.code));
    return std::nullopt;
  }
}

}  // namespace cli
