#pragma once
// The file helpers of the folder disk, shared by its plain reads and writes
// (folder_disk.cpp) and by the held data file (held_folder_file.cpp).

#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "host/byte_source.h"
#include "host/disk.h"
#include "host/file_identity.h"
#include "host/system_calls.h"

namespace host::folder_files {

// Closes a descriptor once, whatever way the scope is left.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { release(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      release();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  int release() {
    int result = 0;
    if (fd_ >= 0) result = sys::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_ = -1;
};

// What a failed write, create, flush or rename means for the program.
DiskStatus statusOfWriteError(int error);
// What a failed read of a file or of the folder means.
DiskStatus statusOfReadError(int error);
// What a folder that cannot be opened means: not ready, or no descriptor left.
DiskStatus statusOfFolderError(int error);

// The existing regular file whose name is the wanted one, case aside; nothing
// found is Ok with found empty.
DiskStatus findHostFile(const std::filesystem::path& folder, const DosName& file,
                        std::optional<std::filesystem::path>& found);

// Up to size bytes of an open file; got is 0 at its end. An interrupted read is
// taken again; a stop signal (before or during the read) throws StopSignal.
DiskStatus readSome(int fd, char* buffer, std::size_t size, std::size_t& got);
// The whole content of an open file, from where it stands to its end.
DiskStatus readAll(int fd, std::string& bytes);
bool writeAll(int fd, std::string_view bytes, int& error);
// Every piece of the source written in turn, each as writeAll writes it; the
// pieces go into the hash too, where one is given. False, with the error, at
// the first piece that cannot be written: the rest is not taken.
bool writePieces(int fd, ByteSource& bytes, ByteHash* hash, int& error);

// A save's new temporary file in the open folder, created for writing: its
// name's random part comes from the disk's own generator, seeded once.
DiskStatus createTemporary(int folderFd, std::mt19937& random, std::string& name,
                           Descriptor& output);
// The name of a save's temporary file: ".oac-save-", this machine's tag, the
// process, a random number, ".tmp".
std::string temporaryNameOf(pid_t owner, std::uint32_t random);
// This machine and PID namespace, in 16 hex digits.
const std::string& machineTag();
// Creates the file name in the folder, never over an existing file nor through
// a link, and writes bytes into it, down to the disk; a failure leaves nothing
// under the name. 0, or the failure's errno (EEXIST: the name is taken).
int writeNewFile(int folderFd, const char* name, std::string_view bytes, mode_t mode);
// The permissions a new file gets from the process's file mode mask.
mode_t newFileMode();
// Removes the temporary files of killed saves from the open folder.
void removeStaleTemporaries(int folderFd);

}  // namespace host::folder_files
