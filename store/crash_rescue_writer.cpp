/*
 * Plans, in normal running, where a crash's rescue may go, and later writes the records there from
 * inside the signal handler. The rows pass through a fixed buffer on the stack, so nothing is
 * allocated, and a failed write is remembered until the end, where it decides which notice is
 * shown.
 */
#include "store/crash_rescue_writer.h"

#include <climits>
#include <cstring>

#include "console/number_text.h"
#include "store/data_file_format.h"
#include "store/data_path.h"
#include "store/rescue_file.h"

namespace oac {
namespace {

// The data file's bytes, gathered in a small buffer and written as it fills.
class CrashFileWriter {
 public:
  explicit CrashFileWriter(int fd) : fd_(fd) {}
  void put(const char* bytes, std::size_t size) {
    while (size > 0) {
      if (used_ == sizeof buffer_) flush();
      const std::size_t part = size < sizeof buffer_ - used_ ? size : sizeof buffer_ - used_;
      std::memcpy(buffer_ + used_, bytes, part);
      used_ += part;
      total_ += part;
      bytes += part;
      size -= part;
    }
  }
  void put(char byte) { put(&byte, 1); }
  void item(const std::string& text) {
    put('"');
    put(text.data(), text.size());
    put('"');
  }
  void item(Single value) {
    char text[kNumberTextRoom];
    put(text, writeNumberFileText(value, text));
  }
  void lineEnd() { put("\r\n", 2); }
  // The end-of-file byte, zero filler to the end of the block, and the rest out.
  bool finish() {
    // The total counts bytes already flushed too, so the filler fits the whole file: 300 bytes of
    // rows and the end byte make 301, filled up to 384.
    put(kEndOfFile);
    while (total_ % kBlockSize != 0) put('\0');
    flush();
    return ok_;
  }

 private:
  void flush() {
    // After a failure nothing more is written, but the buffer is still emptied so that put can run
    // to its end.
    if (ok_ && used_ > 0) ok_ = host::writeCrashRescue(fd_, buffer_, used_);
    used_ = 0;
  }
  int fd_;
  char buffer_[4096];
  std::size_t used_ = 0;
  std::size_t total_ = 0;
  bool ok_ = true;
};

}  // namespace

void planCrashRescue(Program& program) {
  // Cleared first, so that a path that is no disk file leaves no places from an earlier plan.
  program.crashRescuePlaces.count = 0;
  if (const auto file = diskFileOf(program.loadedDataPath))
    program.disk.planHeldCrashRescue(program.heldFile.get(), file->drive, file->name,
                                     program.crashRescuePlaces);
}

void writeRescueOnCrash(const Program& program) noexcept {
  if (!program.unsavedChanges) return;
  const RescueRows rescued = rescueRows(program);
  char name[PATH_MAX];
  int place = 0;
  const int fd = host::openCrashRescue(program.crashRescuePlaces, name, sizeof name, place);
  if (fd < 0) {
    host::showCrashNotice("UNSAVED CHANGES COULD NOT BE WRITTEN", "");
    return;
  }
  CrashFileWriter out(fd);
  for (int row = 1; row <= rescued.rows; ++row) writeRecordItems(out, rescued.table[row]);
  const bool written = out.finish();
  // The finishing call comes first in the condition, so it runs even when a write has failed.
  if (!host::finishCrashRescue(fd) || !written) {
    host::showCrashNotice("UNSAVED CHANGES COULD NOT BE WRITTEN", "");
    return;
  }
  // Beside the data file the name alone, elsewhere the full path.
  const char* shown = name;
  if (const char* slash = std::strrchr(name, '/'); slash && place == 0) shown = slash + 1;
  host::showCrashNotice("UNSAVED CHANGES WRITTEN TO ", shown);
}

}  // namespace oac
