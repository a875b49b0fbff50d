#include "store/data_file_writer.h"

#include <algorithm>
#include <cstring>

#include "console/disk_failures.h"
#include "console/failures.h"
#include "console/file_channel.h"
#include "console/number_text.h"
#include "store/data_file_format.h"
#include "store/crash_rescue_writer.h"
#include "store/data_path.h"
#include "store/other_version_notice.h"

namespace oac {

namespace {

// The bytes of a save, put into room made for them beforehand: no check of
// the room per byte. A number takes kNumberTextRoom bytes of room while its
// text is made.
class FileBytesWriter {
 public:
  explicit FileBytesWriter(char* next) : next_(next) {}
  void put(char byte) { *next_++ = byte; }
  void item(const std::string& text) {
    put('"');
    std::memcpy(next_, text.data(), text.size());
    next_ += text.size();
    put('"');
  }
  void item(Single number) { next_ += writeNumberFileText(number, next_); }
  void lineEnd() {
    put('\r');
    put('\n');
  }
  char* next() const { return next_; }

 private:
  char* next_;
};

// The most bytes a save writes for a record: its texts with their quotes and
// commas, the two numbers at their longest, the line ends.
std::size_t roomFor(const Record& r) {
  constexpr std::size_t kQuotesCommasAndLineEnds = 10 * 2 + 9 + 3 * 2;
  return r.oac.size() + r.county.size() + r.state.size() + r.basin.size() + r.prospect.size() +
         r.owner.size() + r.foldType.size() + r.yearShot.size() + r.wattiBase.size() +
         r.tubeFile.size() + kQuotesCommasAndLineEnds + 2 * kNumberTextRoom;
}

}  // namespace

// The same items through the channel, which keeps its column.
struct ChannelWriter {
  FileChannel& channel;
  void put(char byte) { channel.writeChar(static_cast<std::uint8_t>(byte)); }
  void item(const std::string& text) {
    put('"');
    channel.writeText(text);
    put('"');
  }
  void item(Single number) {
    char text[kNumberTextRoom];
    channel.writeText(std::string_view(text, writeNumberFileText(number, text)));
  }
  void lineEnd() { channel.lineEnd(); }
};

void writeRecordLines(FileChannel& channel, const Record& record) {
  ChannelWriter out{channel};
  writeRecordItems(out, record);
}

DataFileSource::DataFileSource(const RecordTable& table, int rows)
    : table_(table), lastRow_(std::min(rows, kTableRows)) {}

std::string_view DataFileSource::nextPiece() {
  if (ended_) return {};
  if (!buffer_) grow(kPieceSize, 0);
  std::size_t used = 0;
  for (; nextRow_ <= lastRow_; ++nextRow_) {
    const Record& record = table_[nextRow_];
    const std::size_t room = roomFor(record);
    if (used > 0 && used + room > kPieceSize) break;
    // A record larger than a piece is a piece of its own.
    if (used + room > bufferSize_) grow(used + room, used);
    FileBytesWriter out(buffer_.get() + used);
    writeRecordItems(out, record);
    used = static_cast<std::size_t>(out.next() - buffer_.get());
  }
  // After the last record, the end-of-file byte and the zero filler up to the
  // end of its block, in this piece where they fit, else in one of their own.
  constexpr std::size_t kEndRoom = 1 + kBlockSize;
  if (nextRow_ > lastRow_ && (used == 0 || used + kEndRoom <= kPieceSize)) {
    buffer_[used++] = kEndOfFile;
    const std::size_t length = given_ + used;
    const std::size_t filler = (length + kBlockSize - 1) / kBlockSize * kBlockSize - length;
    std::fill_n(buffer_.get() + used, filler, '\0');
    used += filler;
    ended_ = true;
  }
  given_ += used;
  return std::string_view(buffer_.get(), used);
}

// Room for size bytes, the first kept of them kept.
void DataFileSource::grow(std::size_t size, std::size_t kept) {
  auto larger = std::make_unique_for_overwrite<char[]>(size);
  if (kept > 0) std::memcpy(larger.get(), buffer_.get(), kept);
  buffer_ = std::move(larger);
  bufferSize_ = size;
}

std::string dataFileBytes(const RecordTable& table, int rows) {
  DataFileSource source(table, rows);
  return host::allBytesOf(source);
}

void saveRecords(Program& program) {
  program.console.clearScreen();
  const auto file = diskFileOf(program.dataPath);
  if (!file) reportFailure(FailureCode::BadFileNumber);
  DataFileSource bytes(program.tables.sortedTable, program.tables.recordCount);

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
