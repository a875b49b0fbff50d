#pragma once
// What a file was when this program last read or wrote it: enough to tell,
// later, whether the file under its name is still that one.

#include <sys/stat.h>

#include <cstdint>
#include <string_view>

namespace host {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;  // modification time in nanoseconds
  std::uint64_t hash = 0;       // of the bytes, hashOfBytes
};

// The hash of no bytes; hashOfBytes(b, hashOfBytes(a)) is the hash of a then b.
inline constexpr std::uint64_t kHashOfNothing = 0xcbf29ce484222325u;
std::uint64_t hashOfBytes(std::string_view bytes, std::uint64_t hash = kHashOfNothing);

// A regular file's identity from its status and the bytes it held.
FileIdentity identityOf(const struct stat& status, std::string_view bytes);

// The very file, untouched: same device, inode, size and modification time.
bool isUntouched(const struct stat& status, const FileIdentity& identity);

// Other bytes-for-bytes the same: the same size and hash, whatever file holds them.
bool holdsTheSameBytes(std::string_view bytes, const FileIdentity& identity);

}  // namespace host
