#include "host/file_identity.h"

namespace host {
namespace {

std::int64_t nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

// 64-bit FNV-1a: a changed file is told apart from the loaded one by its bytes
// only when its size is the same, so the hash need not resist a forger.
std::uint64_t hashOfBytes(std::string_view bytes, std::uint64_t hash) {
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001b3u;
  }
  return hash;
}

FileIdentity identityOf(const struct stat& status, std::string_view bytes) {
  FileIdentity identity;
  identity.device = status.st_dev;
  identity.inode = status.st_ino;
  identity.size = status.st_size;
  identity.modifiedNs = nanoseconds(status.st_mtim);
  identity.hash = hashOfBytes(bytes);
  return identity;
}

bool isUntouched(const struct stat& status, const FileIdentity& identity) {
  return S_ISREG(status.st_mode) && status.st_dev == identity.device &&
         status.st_ino == identity.inode && status.st_size == identity.size &&
         nanoseconds(status.st_mtim) == identity.modifiedNs;
}

bool holdsTheSameBytes(std::string_view bytes, const FileIdentity& identity) {
  return static_cast<std::int64_t>(bytes.size()) == identity.size &&
         hashOfBytes(bytes) == identity.hash;
}

}  // namespace host
