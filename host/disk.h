#pragma once
// The drive-letter disk: whole-file reads, crash-safe whole-file replacement,
// and a directory search. Names arrive already turned into their eight-plus-three
// form; the disk maps them onto host files.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
  // Replaces the file's whole content; on any failure the old content stays.
  virtual DiskStatus replaceFile(char drive, const DosName& file, std::string_view bytes) = 0;
  // Reads the file as readFile does and, where the disk can, holds it for its
  // save (held stays empty otherwise).
  virtual DiskStatus loadFile(char drive, const DosName& file, std::string& bytes,
                              std::unique_ptr<HeldFile>& held) {
    held.reset();
    return readFile(drive, file, bytes);
  }
  // Replaces the content of the held file where it was loaded. When the file
  // there is not the one last loaded or saved, someone else's version is kept
  // aside first (never over a file) and the report says so. With nothing held,
  // or a hold of another file, it is replaceFile. A successful save holds the
  // file just written.
  virtual DiskStatus saveFile(HeldFile* held, char drive, const DosName& file, std::string_view bytes,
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
  // never over an existing file. writtenName receives the new file's name.
  virtual DiskStatus writeRescue(char /*drive*/, const DosName& /*file*/, std::string_view /*bytes*/,
                                 std::string& /*writtenName*/) {
    return DiskStatus::MediaError;
  }
};

}  // namespace host
