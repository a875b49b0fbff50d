// The data file held by the folder disk from its load to its save. The save goes
// only to the folder found at the load, held open since, and the name the file
// had there; before the new content takes that name, whatever stands there is
// looked at once more, and someone else's version is kept beside it.

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "host/dos_name.h"
#include "host/file_identity.h"
#include "host/folder_disk.h"
#include "host/folder_files.h"
#include "host/stop_signals.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using folder_files::Descriptor;

class HeldFolderFile : public HeldFile {
 public:
  char drive = '@';
  DosName name;
  Descriptor driveFolder;           // the drive's folder as found at the load
  std::string hostName;             // the data file's name in it
  std::optional<std::string> link;  // the name was a symbolic link at the load: its text
  Descriptor linkFolder;  // the folder of the file a link names; none: the drive's folder
  std::string fileName;             // the file's name in its folder
  Descriptor file;                  // open since the load or the last save; holds the shared lock
  FileIdentity identity;

  // The folder of the file itself: the drive's, or the link's target's.
  int fileFolder() const { return linkFolder.get() >= 0 ? linkFolder.get() : driveFolder.get(); }
};

// The folder held open from the load. Its entries are read at each save (the
// sweep of stale temporary files) without touching its access time where the
// owner allows, since that would be one more change for the save to put on
// the disk; a folder of another owner is read as usual.
Descriptor openFolder(const fs::path& path) {
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  const int fd = sys::open(path.c_str(), flags | O_NOATIME);
  if (fd >= 0 || errno != EPERM) return Descriptor(fd);
  return Descriptor(sys::open(path.c_str(), flags));
}

// Waits up to the limit for the lock. False when it was not had in time, or the
// file system keeps no locks: the program then goes on without it. A stop from
// outside ends the wait, so that the save is done and the stop honoured at once.
bool lockWithin(int fd, int operation, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (sys::flock(fd, operation | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline ||
        pendingStopSignal() != 0)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::optional<std::string> linkTextAt(int folderFd, const std::string& name) {
  char text[PATH_MAX];
  const ssize_t length = ::readlinkat(folderFd, name.c_str(), text, sizeof text);
  if (length < 0 || static_cast<std::size_t>(length) == sizeof text) return std::nullopt;
  return std::string(text, static_cast<std::size_t>(length));
}

// What stands under the name at the save, when it is not the held file.
struct Found {
  OtherVersion other = OtherVersion::None;
  struct stat status {};
  std::string bytes;  // of a regular file that was read
};

// The name is never followed: a symbolic link there now is someone else's.
// A regular file that is not the held one, untouched, is read: the same bytes
// are no other version.
DiskStatus lookAtName(int folderFd, const std::string& name, bool nameChanged,
                      const FileIdentity& identity, Found& found) {
  found = {};
  if (::fstatat(folderFd, name.c_str(), &found.status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return folder_files::statusOfReadError(errno);
    found.other = OtherVersion::Removed;
    return DiskStatus::Ok;
  }
  if (!S_ISREG(found.status.st_mode)) {
    found.other = OtherVersion::Kept;
    return DiskStatus::Ok;
  }
  if (!nameChanged && isUntouched(found.status, identity)) return DiskStatus::Ok;
  Descriptor fd(
      sys::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    // Unreadable: kept by its name all the same (a link to it costs no read).
    found.other = OtherVersion::Kept;
    return DiskStatus::Ok;
  }
  if (const DiskStatus status = folder_files::readAll(fd.get(), found.bytes);
      status != DiskStatus::Ok)
    return status;
  if (!holdsTheSameBytes(found.bytes, identity)) found.other = OtherVersion::Kept;
  return DiskStatus::Ok;
}

// A second name for what stands under the name, never over a file: a hard link
// where the folder allows it, else a copy of the link or of the bytes, else the
// thing itself moved aside.
int keepUnder(int folderFd, const std::string& name, const Found& found,
              const std::string& candidate) {
  if (sys::linkat(folderFd, name.c_str(), folderFd, candidate.c_str(), 0) == 0) return 0;
  if (errno == EEXIST || errno == ENOENT) return errno;
  if (S_ISLNK(found.status.st_mode)) {
    const auto text = linkTextAt(folderFd, name);
    if (!text) return errno;
    return sys::symlinkat(text->c_str(), folderFd, candidate.c_str()) == 0 ? 0 : errno;
  }
  if (S_ISREG(found.status.st_mode) &&
      static_cast<off_t>(found.bytes.size()) == found.status.st_size)
    return folder_files::writeNewFile(folderFd, candidate.c_str(), found.bytes,
                                      found.status.st_mode & 0777);
  return sys::renameat2(folderFd, name.c_str(), folderFd, candidate.c_str(), RENAME_NOREPLACE) == 0
             ? 0
             : errno;
}

// Keeps the other version as NAME.theirs, or .theirs.1, .theirs.2, ...
DiskStatus keepOtherVersion(int folderFd, const std::string& name, Found& found,
                            std::string& keptName) {
  const std::string base = name + ".theirs";
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string candidate = attempt == 0 ? base : base + "." + std::to_string(attempt);
    const int error = keepUnder(folderFd, name, found, candidate);
    if (error == EEXIST) continue;
    if (error == ENOENT) {  // gone meanwhile: nothing left to keep
      found.other = OtherVersion::Removed;
      return DiskStatus::Ok;
    }
    if (error != 0) return folder_files::statusOfWriteError(error);
    keptName = candidate;
    return DiskStatus::Ok;
  }
  return DiskStatus::TooManyFiles;
}

}  // namespace

namespace {

// The held file as the loader reads it, block by block, through the hold's own
// descriptor (which nothing else reads): the bytes go into the hash of the
// hold's identity, which finish completes with the rest of the file and its
// status once read.
class LoadReader : public FileReader {
 public:
  explicit LoadReader(HeldFolderFile& held) : held_(held) {}
  DiskStatus read(char* buffer, std::size_t size, std::size_t& got) override {
    const DiskStatus status = folder_files::readSome(held_.file.get(), buffer, size, got);
    if (status == DiskStatus::Ok) hash_.add(std::string_view(buffer, got));
    return status;
  }
  DiskStatus finish() override {
    char block[16384];
    for (std::size_t got = 1; got > 0;)
      if (const DiskStatus status = read(block, sizeof block, got); status != DiskStatus::Ok)
        return status;
    struct stat status {};
    if (::fstat(held_.file.get(), &status) != 0) return folder_files::statusOfReadError(errno);
    held_.identity = identityWithHash(status, hash_.value());
    return DiskStatus::Ok;
  }

 private:
  HeldFolderFile& held_;
  ByteHash hash_;
};

}  // namespace

DiskStatus FolderDisk::loadFile(char drive, const DosName& file,
                                std::unique_ptr<FileReader>& reader,
                                std::unique_ptr<HeldFile>& held) {
  held.reset();
  const fs::path folder = folderOf(drive);
  auto loaded = std::make_unique<HeldFolderFile>();
  loaded->driveFolder = openFolder(folder);
  if (loaded->driveFolder.get() < 0) return folder_files::statusOfFolderError(errno);
  // The name as the program spells it wins over those that differ from it only
  // in case: when it is a regular file, the folder need not be listed.
  struct stat status {};
  const std::string spelled = hostFileName(file);
  if (::fstatat(loaded->driveFolder.get(), spelled.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(status.st_mode)) {
    loaded->hostName = spelled;
  } else {
    std::optional<fs::path> path;
    if (const DiskStatus found = folder_files::findHostFile(folder, file, path);
        found != DiskStatus::Ok)
      return found;
    if (!path) return DiskStatus::NotFound;
    loaded->hostName = path->filename().string();
    // A data file that is a symbolic link is read, and later written, through it.
    if (::fstatat(loaded->driveFolder.get(), loaded->hostName.c_str(), &status,
                  AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode)) {
      loaded->link = linkTextAt(loaded->driveFolder.get(), loaded->hostName);
      std::error_code error;
      const fs::path resolved = fs::canonical(*path, error);
      if (!loaded->link || error) return DiskStatus::NotFound;
      loaded->linkFolder = openFolder(resolved.parent_path());
      if (loaded->linkFolder.get() < 0) return folder_files::statusOfFolderError(errno);
      loaded->fileName = resolved.filename().string();
    }
  }
  if (!loaded->link) loaded->fileName = loaded->hostName;

  loaded->file = Descriptor(sys::openat(loaded->fileFolder(), loaded->fileName.c_str(),
                                        O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (loaded->file.get() < 0)
    return errno == ENOENT ? DiskStatus::NotFound : folder_files::statusOfReadError(errno);
  lockWithin(loaded->file.get(), LOCK_SH, lockWait_);
  reader = std::make_unique<LoadReader>(*loaded);
  loaded->drive = drive;
  loaded->name = file;
  held = std::move(loaded);
  return DiskStatus::Ok;
}

// The new content goes to a temporary file beside the old one and reaches the
// disk; only then is the name looked at once more, someone else's version kept,
// and the name given to the new file. A failure on the way leaves the old file
// as it was and removes the temporary one.
DiskStatus FolderDisk::saveFile(HeldFile* held, char drive, const DosName& file,
                                ByteSource& bytes, SaveReport& report) {
  report = {};
  auto* h = dynamic_cast<HeldFolderFile*>(held);
  if (h == nullptr || h->drive != drive || !(h->name == file))
    return replaceFile(drive, file, bytes);
  report.fileName = h->hostName;

  // Two copies of the program never write the file at the same moment; one
  // that has waited long enough goes on, since the look at the name below is
  // what keeps the other's save.
  lockWithin(h->file.get(), LOCK_EX, lockWait_);

  // Through the link of the load while it is still that link; otherwise under
  // the name in the drive's folder, whatever stands there now.
  const bool nameChanged = h->link && linkTextAt(h->driveFolder.get(), h->hostName) != h->link;
  const int folderFd = nameChanged ? h->driveFolder.get() : h->fileFolder();
  const std::string target = nameChanged ? h->hostName : h->fileName;
  folder_files::removeStaleTemporaries(folderFd);

  // Renaming would pass over a regular file that may not be written. (What the
  // name is needs looking at only when the answer is no.)
  if (::faccessat(folderFd, target.c_str(), W_OK, 0) != 0 && errno != ENOENT) {
    const int refused = errno;
    struct stat current {};
    if (::fstatat(folderFd, target.c_str(), &current, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(current.st_mode))
      return folder_files::statusOfWriteError(refused);
  }

  std::string temporary;
  Descriptor output;
  if (const DiskStatus status =
          folder_files::createTemporary(folderFd, saveNames_, temporary, output);
      status != DiskStatus::Ok)
    return status;
  auto discard = [&] {
    output.release();
    ::unlinkat(folderFd, temporary.c_str(), 0);
  };
  auto fail = [&](int error) {
    discard();
    return folder_files::statusOfWriteError(error);
  };
  sys::flock(output.get(), LOCK_EX | LOCK_NB);  // nobody else can know the file yet

  // The hash of the new file's identity is made from the pieces as they are
  // written; it is the same as the hash of the whole.
  int error = 0;
  ByteHash hash;
  if (!folder_files::writePieces(output.get(), bytes, &hash, error)) return fail(error);
  // What the new file is once written: its identity from now on (neither the
  // owner and mode set below nor the rename change it), and the owner and mode
  // it was given, changed only where they are not the loaded file's.
  struct stat written {};
  if (::fstat(output.get(), &written) != 0) return fail(errno);
  struct stat loaded {};
  if (::fstat(h->file.get(), &loaded) == 0) {
    if ((written.st_uid != loaded.st_uid || written.st_gid != loaded.st_gid) &&
        ::fchown(output.get(), loaded.st_uid, loaded.st_gid) != 0) {
      // Only the owner's own programs can keep another owner; not a failure.
    }
    if ((written.st_mode & 07777) != (loaded.st_mode & 07777))
      ::fchmod(output.get(), loaded.st_mode & 07777);
  } else {
    ::fchmod(output.get(), folder_files::newFileMode());
  }
  if (sys::fsync(output.get()) != 0) return fail(errno);

  Found found;
  if (const DiskStatus status = lookAtName(folderFd, target, nameChanged, h->identity, found);
      status != DiskStatus::Ok) {
    discard();
    return status;
  }
  if (found.other == OtherVersion::Kept) {
    if (const DiskStatus status = keepOtherVersion(folderFd, target, found, report.keptName);
        status != DiskStatus::Ok) {
      discard();
      return status;
    }
  }
  if (sys::renameat(folderFd, temporary.c_str(), folderFd, target.c_str()) != 0) return fail(errno);
  report.other = found.other;

  // From now on the file just written is held, with the shared lock; letting
  // the old descriptor go releases the lock on the file it replaced.
  sys::flock(output.get(), LOCK_SH | LOCK_NB);
  h->identity = identityWithHash(written, hash.value());
  h->file = std::move(output);
  if (nameChanged) {
    h->link.reset();
    h->linkFolder = Descriptor();
    h->fileName = h->hostName;
  }

  // The rename itself must reach the disk too.
  if (sys::fsync(folderFd) != 0 && errno != EINVAL && errno != EROFS) return DiskStatus::IoError;
  return DiskStatus::Ok;
}

// The held file's host name is the one the folder gave at the load.
void FolderDisk::planHeldCrashRescue(const HeldFile* held, char drive, const DosName& file,
                                     CrashRescuePlaces& places) {
  const auto* h = dynamic_cast<const HeldFolderFile*>(held);
  if (h == nullptr || h->drive != drive || !(h->name == file))
    return planCrashRescue(drive, file, places);
  planRescueOf(drive, h->hostName, places);
}

}  // namespace host
