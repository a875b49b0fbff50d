#pragma once
// The drive-letter disk: whole-file reads, crash-safe whole-file replacement
// (from bytes given a piece at a time), and a directory search. Names arrive already turned into their eight-plus-three
// form; the disk maps them onto host files.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/byte_source.h"
#include "host/crash_rescue.h"

namespace host {

enum class DiskStatus {
  Ok,
  NotFound,      // no such file
  TooManyFiles,  // the directory cannot take another file
  DiskFull,      // no space or quota left
  WriteProtect,  // read-only folder or file when writing
  NotReady,      // the drive's folder is missing or unreadable
  IoError,       // an I/O error while writing
  MediaError,    // any other failure
};

// An eight-plus-three name without blanks: name "WELLS", extension "OAC".
struct DosName {
  std::string name;
  std::string extension;
  friend bool operator==(const DosName&, const DosName&) = default;
};

// A file open for reading, taken block by block; closed when destroyed.
class FileReader {
 public:
  virtual ~FileReader() = default;
  // Up to size bytes into buffer; got is 0 at the end of the file.
  virtual DiskStatus read(char* buffer, std::size_t size, std::size_t& got) = 0;
  // After a load that succeeded: what the reader has not taken yet is read
  // past, block by block, for the hold's record of the file's bytes.
  virtual DiskStatus finish() { return DiskStatus::Ok; }
};

// The bytes of a whole file already in memory, as a FileReader.
class BytesReader : public FileReader {
 public:
  explicit BytesReader(std::string bytes) : bytes_(std::move(bytes)) {}
  DiskStatus read(char* buffer, std::size_t size, std::size_t& got) override {
    got = std::min(size, bytes_.size() - position_);
    bytes_.copy(buffer, got, position_);
    position_ += got;
    return DiskStatus::Ok;
  }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

// The data file from its load until the next load: the disk keeps what it needs
// to save it where it was found and to notice what changed there meanwhile.
// Letting it go ends the hold.
class HeldFile {
 public:
  virtual ~HeldFile() = default;
};

// What a save of a held file found under the file's name when that was no
// longer the file last loaded or saved there.
enum class OtherVersion {
  None,     // the same file, or other bytes-for-bytes the same
  Kept,     // someone else's version: kept under keptName, the records written
  Removed,  // nothing was there any more: the records written again
};

struct SaveReport {
  OtherVersion other = OtherVersion::None;
  std::string fileName;  // the data file's host name
  std::string keptName;  // the other version's new host name, when Kept
};

class Disk {
 public:
  virtual ~Disk() = default;
  // drive is '@' (the current drive) or a capital letter 'A'..'Y'.
  virtual DiskStatus readFile(char drive, const DosName& file, std::string& bytes) = 0;
  // Opens the file for reading in blocks, so that its size costs no memory.
  // A disk that only reads whole files serves it from readFile.
  virtual DiskStatus openFile(char drive, const DosName& file,
                              std::unique_ptr<FileReader>& reader) {
    std::string bytes;
    const DiskStatus status = readFile(drive, file, bytes);
    if (status == DiskStatus::Ok) reader = std::make_unique<BytesReader>(std::move(bytes));
    return status;
  }
  // Replaces the file's whole content with the source's pieces, taken one
  // after the other; on any failure the old content stays.
  virtual DiskStatus replaceFile(char drive, const DosName& file, ByteSource& bytes) = 0;
  // The same from bytes already whole in memory.
  DiskStatus replaceFile(char drive, const DosName& file, std::string_view bytes) {
    WholeBytes whole(bytes);
    return replaceFile(drive, file, whole);
  }
  // Opens the file for reading in blocks as openFile does and, where the disk
  // can, holds it for its save (held stays empty otherwise). The hold is
  // complete once the reader is finished (FileReader::finish); the reader may
  // read through the hold, which must outlive its reads.
  virtual DiskStatus loadFile(char drive, const DosName& file, std::unique_ptr<FileReader>& reader,
                              std::unique_ptr<HeldFile>& held) {
    held.reset();
    return openFile(drive, file, reader);
  }
  // Replaces the content of the held file where it was loaded. When the file
  // there is not the one last loaded or saved, someone else's version is kept
  // aside first (never over a file) and the report says so. With nothing held,
  // or a hold of another file, it is replaceFile. A successful save holds the
  // file just written. The new content is the source's pieces.
  virtual DiskStatus saveFile(HeldFile* held, char drive, const DosName& file, ByteSource& bytes,
                              SaveReport& report) {
    (void)held;
    report = {};
    return replaceFile(drive, file, bytes);
  }
  // Files whose eight-plus-three names match the pattern ("*" matches the rest of
  // the name or of the extension), names in capitals, in ascending order.
  virtual DiskStatus findFiles(char drive, const DosName& pattern, std::vector<DosName>& found) = 0;
  // Writes bytes to a new file beside the given one, named after its host file
  // with ".rescue" appended (".rescue.1", ".rescue.2", ... when that exists);
  // never over an existing file. writtenName receives the new file's name. A
  // disk may fall back to other folders when that fails: writtenName is then
  // the new file's full path.
  virtual DiskStatus writeRescue(char drive, const DosName& file, std::string_view bytes,
                                 std::string& writtenName) = 0;
  // The places writeRescue would try, worked out now for a rescue written
  // later from inside a crash signal's handler (none: no rescue then).
  virtual void planCrashRescue(char /*drive*/, const DosName& /*file*/, CrashRescuePlaces& places) {
    places.count = 0;
  }
  // The same right after a load or save of the held file, whose host name the
  // disk may know already without looking at the folder again.
  virtual void planHeldCrashRescue(const HeldFile* /*held*/, char drive, const DosName& file,
                                   CrashRescuePlaces& places) {
    planCrashRescue(drive, file, places);
  }
};

}  // namespace host
