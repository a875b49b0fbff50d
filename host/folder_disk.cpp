#include "host/folder_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <chrono>
#include <thread>
#include <cerrno>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "host/dos_name.h"
#include "host/stop_signals.h"
#include "host/folder_files.h"

namespace host {
namespace folder_files {

namespace fs = std::filesystem;

// What a failed write, create, flush or rename means for the program.
DiskStatus statusOfWriteError(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return DiskStatus::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
    case ETXTBSY:
      return DiskStatus::WriteProtect;
    case EIO:
      return DiskStatus::IoError;
    case EMFILE:
    case ENFILE:
      return DiskStatus::TooManyFiles;
    case ENOENT:
    case ENOTDIR:
      return DiskStatus::NotReady;  // the folder went away under us
    default:
      return DiskStatus::MediaError;
  }
}

// A failed read, of a file or of the folder, is a failure of the medium, I/O
// errors included: IoError is the answer to a failed write. No descriptor
// left, in the process or in the system, is "Too many files" wherever it comes.
DiskStatus statusOfReadError(int error) {
  return error == EMFILE || error == ENFILE ? DiskStatus::TooManyFiles : DiskStatus::MediaError;
}

DiskStatus statusOfFolderError(int error) {
  return error == EMFILE || error == ENFILE ? DiskStatus::TooManyFiles : DiskStatus::NotReady;
}

bool isRegularFile(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

class Folder {
 public:
  explicit Folder(const fs::path& path) : dir_(nullptr) {
    while ((dir_ = ::opendir(path.c_str())) == nullptr && errno == EINTR && !stopCutsCallsShort()) {
    }
    if (dir_ == nullptr) openError_ = errno;
  }
  ~Folder() {
    if (dir_ != nullptr) ::closedir(dir_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  bool isOpen() const { return dir_ != nullptr; }
  // Why it could not be opened.
  DiskStatus openFailure() const { return statusOfFolderError(openError_); }
  // The next entry's name, skipping "." and ".."; nothing at the end or on an error.
  std::optional<std::string> next(int& error) {
    for (;;) {
      errno = 0;
      const dirent* entry = ::readdir(dir_);
      if (entry == nullptr) {
        error = errno;
        return std::nullopt;
      }
      std::string name = entry->d_name;
      if (name != "." && name != "..") return name;
    }
  }

 private:
  DIR* dir_;
  int openError_ = 0;
};

namespace {

// This machine and PID namespace, in 16 hex digits: the boot's id, the PID
// namespace and the host name, hashed. A temporary file named with another
// tag belongs to a save on another host or in another container that shares
// the folder, whose process cannot be asked after from here.
std::string makeMachineTag() {
  std::string identity;
  std::ifstream boot("/proc/sys/kernel/random/boot_id");
  std::getline(boot, identity);
  char namespaceLink[64] = {};
  if (::readlink("/proc/self/ns/pid", namespaceLink, sizeof namespaceLink - 1) > 0)
    identity += namespaceLink;
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) == 0) identity += host;
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char byte : identity) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001b3u;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

constexpr std::string_view kTemporaryPrefix = ".oac-save-";
constexpr std::string_view kTemporarySuffix = ".tmp";
// Another machine's leftovers are swept once they are this old.
constexpr auto kOldestForeignTemporary = std::chrono::hours(24);

bool allDigits(std::string_view text) {
  return !text.empty() && text.size() <= 9 &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

const std::string& machineTag() {
  static const std::string tag = makeMachineTag();
  return tag;
}

std::string temporaryNameOf(pid_t owner, std::uint32_t random) {
  return std::string(kTemporaryPrefix) + machineTag() + "-" + std::to_string(owner) + "-" +
         std::to_string(random) + std::string(kTemporarySuffix);
}

// What a name in the folder says of the file: a save's temporary file made on
// this machine by a process that is gone (a save running in another process
// keeps its file); one made elsewhere, or named the older way without the
// machine's tag, whose process cannot be asked after; or none of these.
enum class Leftover { None, OfAKilledSave, OfAnotherMachine };

Leftover leftoverOf(std::string_view name) {
  std::string_view middle = name;
  if (!middle.starts_with(kTemporaryPrefix) || !middle.ends_with(kTemporarySuffix))
    return Leftover::None;
  middle.remove_prefix(kTemporaryPrefix.size());
  middle.remove_suffix(kTemporarySuffix.size());
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const auto dash = middle.find('-', start);
    parts.push_back(middle.substr(
        start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  const bool tagged =
      parts.size() == 3 && parts[0].size() == 16 && allDigits(parts[1]) && allDigits(parts[2]);
  const bool untagged = parts.size() == 2 && allDigits(parts[0]) && allDigits(parts[1]);
  if (!tagged && !untagged) return Leftover::None;
  if (tagged && parts[0] == machineTag()) {
    const pid_t owner = static_cast<pid_t>(std::stol(std::string(parts[1])));
    return owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH ? Leftover::OfAKilledSave
                                                                          : Leftover::None;
  }
  return Leftover::OfAnotherMachine;
}

// Another machine's leftover is swept once it is a day old.
bool isDayOld(const struct stat& status) {
  const auto modified = std::chrono::system_clock::time_point(
      std::chrono::seconds(status.st_mtim.tv_sec));
  return std::chrono::system_clock::now() - modified >= kOldestForeignTemporary;
}

// The existing regular file whose name is the wanted one, case aside; a name
// spelled exactly as wanted wins over one that differs only in case.
DiskStatus findHostFile(const fs::path& folder, const DosName& file,
                        std::optional<fs::path>& found) {
  Folder listing(folder);
  if (!listing.isOpen()) return listing.openFailure();
  const std::string wanted = hostFileName(file);
  std::vector<std::string> candidates;
  int error = 0;
  while (auto name = listing.next(error)) {
    if (capitals(*name) == wanted && isRegularFile(folder / *name)) candidates.push_back(*name);
  }
  if (error != 0) return statusOfReadError(error);
  if (candidates.empty()) {
    found.reset();
    return DiskStatus::Ok;
  }
  std::sort(candidates.begin(), candidates.end());
  const auto exact = std::find(candidates.begin(), candidates.end(), wanted);
  found = folder / (exact != candidates.end() ? *exact : candidates.front());
  return DiskStatus::Ok;
}

// A write that makes no progress (nothing taken, or interrupted) is tried again
// for this long at most; a stop from outside ends the wait at once, and the
// rescue written after it waits only a little.
constexpr auto kLongestStall = std::chrono::seconds(5);
constexpr auto kLongestRescueStall = std::chrono::milliseconds(300);

bool writeAll(int fd, std::string_view bytes, int& error) {
  auto stalledSince = std::chrono::steady_clock::time_point::max();
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      stalledSince = std::chrono::steady_clock::time_point::max();
      continue;
    }
    if (written < 0 && errno != EINTR && errno != EAGAIN) {
      error = errno;
      return false;
    }
    const auto now = std::chrono::steady_clock::now();
    if (stalledSince == std::chrono::steady_clock::time_point::max()) stalledSince = now;
    const auto limit =
        rescuingAfterStop() ? std::chrono::milliseconds(kLongestRescueStall) : kLongestStall;
    if (stopCutsCallsShort() || now - stalledSince >= limit) {
      error = written < 0 ? errno : EIO;
      return false;
    }
    if (written == 0 || errno == EAGAIN) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool writePieces(int fd, ByteSource& bytes, ByteHash* hash, int& error) {
  for (std::string_view piece = bytes.nextPiece(); !piece.empty(); piece = bytes.nextPiece()) {
    if (!writeAll(fd, piece, error)) return false;
    if (hash != nullptr) hash->add(piece);
  }
  return true;
}

// The temporary file of a save: a leading dot and no ".OAC" at the end, so that
// it can never be taken for a data file. Owner only while it is written; its
// final mode is set before the rename.
DiskStatus createTemporary(int folderFd, std::mt19937& random, std::string& name,
                           Descriptor& output) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = temporaryNameOf(::getpid(), static_cast<std::uint32_t>(random()));
    output = Descriptor(
        sys::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (output.get() >= 0) return DiskStatus::Ok;
    if (errno != EEXIST) return statusOfWriteError(errno);
  }
  return DiskStatus::TooManyFiles;
}

int writeNewFile(int folderFd, const char* name, std::string_view bytes, mode_t mode) {
  Descriptor output(
      sys::openat(folderFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
  if (output.get() < 0) return errno;
  int error = 0;
  if (!writeAll(output.get(), bytes, error) || sys::fsync(output.get()) != 0 ||
      output.release() != 0) {
    if (error == 0) error = errno;
    output.release();
    ::unlinkat(folderFd, name, 0);
    return error;
  }
  return 0;
}

// The permissions a new file gets from the process's file mode mask.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

DiskStatus readSome(int fd, char* buffer, std::size_t size, std::size_t& got) {
  // A stop from outside is honoured between blocks too: a long file is read
  // no further.
  throwIfStopped();
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return DiskStatus::Ok;
    }
    if (errno != EINTR) return statusOfReadError(errno);
    throwIfStopped();
  }
}

DiskStatus readAll(int fd, std::string& bytes) {
  bytes.clear();
  char block[8192];
  for (;;) {
    std::size_t got = 0;
    if (const DiskStatus status = readSome(fd, block, sizeof block, got); status != DiskStatus::Ok)
      return status;
    if (got == 0) return DiskStatus::Ok;
    bytes.append(block, got);
  }
}

// The folder is read from its start through its own descriptor, in one
// read of its entries where they fit; only another machine's leftovers need a
// look at their age.
void removeStaleTemporaries(int folderFd) {
  if (::lseek(folderFd, 0, SEEK_SET) != 0) return;
  alignas(dirent64) char entries[16384];
  std::vector<std::string> stale;
  for (;;) {
    const ssize_t got = ::getdents64(folderFd, entries, sizeof entries);
    if (got <= 0) break;  // the end, or a folder that cannot be read: nothing swept
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
      at += entry->d_reclen;
      const std::string_view name = entry->d_name;
      if (!name.starts_with(kTemporaryPrefix)) continue;
      const Leftover leftover = leftoverOf(name);
      struct stat status {};
      if (leftover == Leftover::OfAKilledSave ||
          (leftover == Leftover::OfAnotherMachine &&
           ::fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           isDayOld(status)))
        stale.emplace_back(name);
    }
  }
  for (const auto& name : stale) ::unlinkat(folderFd, name.c_str(), 0);
}

}  // namespace folder_files

using namespace folder_files;

FolderDisk::FolderDisk(std::filesystem::path currentFolder,
                       std::map<char, std::filesystem::path> drives)
    : currentFolder_(std::move(currentFolder)), saveNames_(std::random_device()()) {
  for (auto& [letter, folder] : drives) {
    drives_[capital(letter)] = std::move(folder);
  }
}

std::filesystem::path FolderDisk::folderOf(char drive) const {
  const auto mapped = drives_.find(drive);
  return mapped != drives_.end() ? mapped->second : currentFolder_;
}

std::filesystem::path FolderDisk::hostPath(char drive, const DosName& file) const {
  const fs::path folder = folderOf(drive);
  std::optional<fs::path> existing;
  if (findHostFile(folder, file, existing) == DiskStatus::Ok && existing) return *existing;
  return folder / hostFileName(file);
}

namespace {

// The file of that name in the folder, opened for reading.
DiskStatus openToRead(const fs::path& folder, const DosName& file, int& fd) {
  std::optional<fs::path> path;
  if (const DiskStatus status = findHostFile(folder, file, path); status != DiskStatus::Ok)
    return status;
  if (!path) return DiskStatus::NotFound;

  fd = sys::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == EINTR) throwIfStopped();  // interrupted only by a stop
  if (fd < 0) return errno == ENOENT ? DiskStatus::NotFound : statusOfReadError(errno);
  return DiskStatus::Ok;
}

}  // namespace

DiskStatus FolderDisk::readFile(char drive, const DosName& file, std::string& bytes) {
  int fd = -1;
  if (const DiskStatus status = openToRead(folderOf(drive), file, fd); status != DiskStatus::Ok)
    return status;
  const Descriptor open(fd);
  return readAll(open.get(), bytes);
}

// The new content goes to a temporary file beside the old one, reaches the disk,
// and only then takes the old file's place; a failure on the way leaves the old
// file as it was and removes the temporary one.
DiskStatus FolderDisk::replaceFile(char drive, const DosName& file, ByteSource& bytes) {
  const fs::path folder = folderOf(drive);
  std::optional<fs::path> existing;
  if (const DiskStatus status = findHostFile(folder, file, existing); status != DiskStatus::Ok)
    return status;
  fs::path target = existing ? *existing : folder / hostFileName(file);
  // A data file that is a symbolic link is written through it: the link stays,
  // and the file it names gets the new content, beside itself.
  if (existing && fs::is_symlink(*existing)) {
    std::error_code error;
    const fs::path resolved = fs::canonical(*existing, error);
    if (!error) target = resolved;
  }
  const fs::path writeFolder = target.parent_path();

  struct stat old {};
  const bool hasOld = existing && ::stat(target.c_str(), &old) == 0;
  // Renaming would pass over a file that may not be written.
  if (hasOld && ::access(target.c_str(), W_OK) != 0) return statusOfWriteError(errno);

  // The folder written to (a link's target's, when the file is written through
  // one) is swept of the leftovers of killed saves. One that may be written but
  // not read is reached by its path alone: nothing in it is swept, and the
  // rename in it is not flushed.
  Descriptor folderFd(sys::open(writeFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folderFd.get() < 0 && errno == EACCES)
    folderFd = Descriptor(sys::open(writeFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folderFd.get() < 0) return statusOfFolderError(errno);
  removeStaleTemporaries(folderFd.get());

  std::string temporary;
  Descriptor output;
  if (const DiskStatus status = createTemporary(folderFd.get(), saveNames_, temporary, output);
      status != DiskStatus::Ok)
    return status;
  auto fail = [&](int error) {
    output.release();
    ::unlinkat(folderFd.get(), temporary.c_str(), 0);
    return statusOfWriteError(error);
  };

  if (hasOld) {
    // The replaced file keeps its permissions and, where allowed, its owner.
    if (::fchown(output.get(), old.st_uid, old.st_gid) != 0) {
      // Only the owner's own programs can keep another owner; not a failure.
    }
    ::fchmod(output.get(), old.st_mode & 07777);
  } else {
    ::fchmod(output.get(), newFileMode());
  }
  int error = 0;
  if (!writePieces(output.get(), bytes, nullptr, error)) return fail(error);
  if (sys::fsync(output.get()) != 0) return fail(errno);
  if (output.release() != 0) return fail(errno);
  if (sys::renameat(folderFd.get(), temporary.c_str(), folderFd.get(),
                    target.filename().c_str()) != 0)
    return fail(errno);

  // The rename itself must reach the disk too.
  if (sys::fsync(folderFd.get()) != 0 && errno != EINVAL && errno != EROFS && errno != EBADF)
    return DiskStatus::IoError;
  return DiskStatus::Ok;
}

DiskStatus FolderDisk::findFiles(char drive, const DosName& pattern, std::vector<DosName>& found) {
  found.clear();
  const fs::path folder = folderOf(drive);
  Folder listing(folder);
  if (!listing.isOpen()) return listing.openFailure();
  int error = 0;
  while (auto hostName = listing.next(error)) {
    auto name = dosNameOfHostFile(*hostName);
    if (name && matchesPattern(*name, pattern) && isRegularFile(folder / *hostName))
      found.push_back(*name);
  }
  if (error != 0) return statusOfReadError(error);
  std::sort(found.begin(), found.end(), [](const DosName& a, const DosName& b) {
    return std::tie(a.name, a.extension) < std::tie(b.name, b.extension);
  });
  return DiskStatus::Ok;
}

namespace {

// A file-size limit (ulimit -f) that stopped the save must not stop the rescue
// too: the soft limit is raised as far as the hard one allows.
void liftFileSizeLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
}

// The rescue file is created exclusively, readable by its owner only, and never
// takes the place of a file that exists: base, base.1, base.2, ...
DiskStatus writeRescueIn(const fs::path& folder, const std::string& base, std::string_view bytes,
                         fs::path& written) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const fs::path path = folder / (attempt == 0 ? base : base + "." + std::to_string(attempt));
    // A call that stays interrupted (a stop cut it short, or the rescue after
    // a stop waited its while) is this folder's failure: the next is tried.
    const int error = writeNewFile(AT_FDCWD, path.c_str(), bytes, 0600);
    if (error == EEXIST) continue;
    if (error != 0) return statusOfWriteError(error);
    Descriptor folderFd(sys::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() >= 0) sys::fsync(folderFd.get());
    written = path;
    return DiskStatus::Ok;
  }
  return DiskStatus::TooManyFiles;
}

// A fallback folder that does not exist yet is made, for its owner only.
void makeFolder(const fs::path& folder) {
  std::error_code ignored;
  if (fs::create_directories(folder, ignored))
    fs::permissions(folder, fs::perms::owner_all, ignored);
}

}  // namespace

void FolderDisk::planCrashRescue(char drive, const DosName& file, CrashRescuePlaces& places) {
  planRescueOf(drive, hostPath(drive, file).filename().string(), places);
}

void FolderDisk::planRescueOf(char drive, const std::string& hostName,
                              CrashRescuePlaces& places) const {
  places.count = 0;
  const std::string base = hostName + ".rescue";
  places.add((folderOf(drive) / base).c_str());
  for (const fs::path& folder : rescueFallbacks_) places.add((folder / base).c_str());
}

DiskStatus FolderDisk::writeRescue(char drive, const DosName& file, std::string_view bytes,
                                   std::string& writtenName) {
  liftFileSizeLimit();
  const std::string base = hostPath(drive, file).filename().string() + ".rescue";
  fs::path written;
  DiskStatus status = writeRescueIn(folderOf(drive), base, bytes, written);
  if (status == DiskStatus::Ok) {
    writtenName = written.filename().string();
    return status;
  }
  for (const fs::path& folder : rescueFallbacks_) {
    makeFolder(folder);
    if (writeRescueIn(folder, base, bytes, written) == DiskStatus::Ok) {
      writtenName = written.string();
      return DiskStatus::Ok;
    }
  }
  return status;
}

}  // namespace host
