#include "store/data_file_writer.h"

#include "console/disk_failures.h"
#include "console/failures.h"
#include "console/file_channel.h"
#include "console/print_statement.h"
#include "store/data_file_format.h"
#include "store/crash_rescue_writer.h"
#include "store/data_path.h"
#include "store/other_version_notice.h"

namespace oac {

void writeRecordLines(FileChannel& channel, const Record& record) {
  forEachRecordLine(record, [&channel](const auto& a, const auto& b, const auto& c, const auto& d) {
    printQuotedItems(channel, {a, ';', b, ';', c, ';', d});
  });
}

namespace {

// Room for the whole file at once: the texts with their quotes and commas, the
// two numbers at their longest, the line ends, the end byte and the filler.
std::size_t roomFor(const RecordTable& table, int rows) {
  constexpr std::size_t kQuotesCommasAndLineEnds = 10 * 2 + 9 + 3 * 2;
  constexpr std::size_t kLongestNumber = 16;
  std::size_t room = 1 + kBlockSize;
  for (int row = 1; row <= rows && row <= kTableRows; ++row) {
    const Record& r = table[row];
    room += r.oac.size() + r.county.size() + r.state.size() + r.basin.size() + r.prospect.size() +
            r.owner.size() + r.foldType.size() + r.yearShot.size() + r.wattiBase.size() +
            r.tubeFile.size() + kQuotesCommasAndLineEnds + 2 * kLongestNumber;
  }
  return room;
}

}  // namespace

std::string dataFileBytes(const RecordTable& table, int rows) {
  FileChannel channel;
  channel.bytes().reserve(roomFor(table, rows));
  for (int row = 1; row <= rows && row <= kTableRows; ++row) writeRecordLines(channel, table[row]);
  // The end-of-file byte, then zero filler up to the end of the last block.
  std::string& bytes = channel.bytes();
  bytes.push_back(kEndOfFile);
  bytes.resize((bytes.size() + kBlockSize - 1) / kBlockSize * kBlockSize, '\0');
  return std::move(bytes);
}

void saveRecords(Program& program) {
  program.console.clearScreen();
  const auto file = diskFileOf(program.dataPath);
  if (!file) reportFailure(FailureCode::BadFileNumber);
  const std::string bytes = dataFileBytes(program.tables.sortedTable, program.tables.recordCount);

  // The old file stays as it was until the new content is safely on the disk;
  // a version that someone else saved meanwhile is kept beside it.
  host::HeldFile* held =
      program.loadedDataPath == program.dataPath ? program.heldFile.get() : nullptr;
  host::SaveReport report;
  if (const auto status = program.disk.saveFile(held, file->drive, file->name, bytes, report);
      status != host::DiskStatus::Ok)
    reportFailure(failureCodeOf(status));
  program.unsavedChanges = false;
  program.loadedDataPath = program.dataPath;
  planCrashRescue(program);
  if (report.other != host::OtherVersion::None) {
    writeOtherVersionNotice(program.console, report);
    program.console.waitKey();
  }
}

}  // namespace oac
