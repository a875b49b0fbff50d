#include "host/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace host {
namespace {

bool writeAllTo(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

DiskStatus statusOfWrite(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return DiskStatus::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
      return DiskStatus::WriteProtect;
    case ENOENT:
    case ENOTDIR:
      return DiskStatus::NotReady;
    case EIO:
      return DiskStatus::IoError;
    default:
      return DiskStatus::MediaError;
  }
}

}  // namespace

DiskStatus readHostFile(const std::filesystem::path& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? DiskStatus::NotFound : DiskStatus::MediaError;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return DiskStatus::MediaError;
  }
  bytes.clear();
  char block[8192];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return DiskStatus::MediaError;
    }
    if (got == 0) break;
    bytes.append(block, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return DiskStatus::Ok;
}

DiskStatus writeHostFile(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return statusOfWrite(errno);
  int error = 0;
  if (!writeAllTo(fd, bytes, error)) {
    ::close(fd);
    return statusOfWrite(error);
  }
  if (::close(fd) != 0) return statusOfWrite(errno);
  return DiskStatus::Ok;
}

bool writeStandardOutput(std::string_view bytes) {
  int error = 0;
  return writeAllTo(STDOUT_FILENO, bytes, error);
}

bool writeStandardError(std::string_view bytes) {
  int error = 0;
  return writeAllTo(STDERR_FILENO, bytes, error);
}

}  // namespace host
