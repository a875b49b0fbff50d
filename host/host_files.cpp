/*
 * Moves whole files and standard stream output through the folder_files helpers, keeping no state
 * between calls. File functions turn errno into a DiskStatus; the stream writers drop the error
 * number and return a bool.
 */
#include "host/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/folder_files.h"

namespace host {

using folder_files::Descriptor;

DiskStatus readHostFile(const std::filesystem::path& path, std::string& bytes, std::size_t limit) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0)
    return errno == ENOENT || errno == ENOTDIR ? DiskStatus::NotFound
                                               : folder_files::statusOfReadError(errno);
  struct stat info {};
  // Opening a directory read-only succeeds, so it has to be caught here.
  if (::fstat(fd.get(), &info) == 0 && S_ISDIR(info.st_mode)) return DiskStatus::MediaError;
  // Earlier failures leave the caller's bytes untouched; a later read error leaves a partial
  // content.
  bytes.clear();
  char block[65536];
  // With limit 10, a 10-byte file still needs another read to find its end; 11 bytes end the loop.
  while (bytes.size() <= limit) {
    std::size_t got = 0;
    if (const DiskStatus status = folder_files::readSome(fd.get(), block, sizeof block, got);
        status != DiskStatus::Ok)
      return status;
    if (got == 0) return DiskStatus::Ok;
    bytes.append(block, got);
  }
  // Cuts the last block's overshoot; size limit + 1 tells the caller the file was too long.
  bytes.resize(limit + 1);
  return DiskStatus::Ok;
}

DiskStatus writeHostFile(const std::filesystem::path& path, std::string_view bytes) {
  // O_TRUNC discards the old content before any write can fail.
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.get() < 0) return folder_files::statusOfWriteError(errno);
  int error = 0;
  if (!folder_files::writeAll(fd.get(), bytes, error))
    return folder_files::statusOfWriteError(error);
  if (fd.release() != 0) return folder_files::statusOfWriteError(errno);
  return DiskStatus::Ok;
}

bool writeStandardOutput(std::string_view bytes) {
  int error = 0;
  return folder_files::writeAll(STDOUT_FILENO, bytes, error);
}

bool writeStandardError(std::string_view bytes) {
  int error = 0;
  return folder_files::writeAll(STDERR_FILENO, bytes, error);
}

}  // namespace host
