#pragma once
// What a file was when this program last read or wrote it: enough to tell,
// later, whether the file under its name is still that one.

#include <sys/stat.h>

#include <bit>
#include <cstddef>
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

// A 64-bit hash of bytes given in pieces, 32 bytes at a step in four lanes of
// eight that do not wait for each other: the result is the same however the
// bytes are cut into pieces.
class ByteHash {
 public:
  void add(std::string_view bytes);
  std::uint64_t value() const;

 private:
  static constexpr std::size_t kLanes = 4;
  static constexpr std::size_t kStep = 8 * kLanes;  // bytes

  static std::uint64_t mixed(std::uint64_t state, std::uint64_t word) {
    return std::rotl(state ^ (word * kSpread), 31) * kMultiplier;
  }
  // One step of 32 bytes, eight into each lane.
  void mixStep(const unsigned char* bytes);

  static constexpr std::uint64_t kSpread = 0x87c37b91114253d5u;
  static constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15u;

  std::uint64_t lanes_[kLanes] = {0x6a09e667f3bcc909u, 0xbb67ae8584caa73bu, 0x3c6ef372fe94f82bu,
                                  0xa54ff53a5f1d36f1u};
  std::uint64_t length_ = 0;
  unsigned char pending_[kStep] = {};  // the bytes of a step not yet whole
  std::size_t pendingCount_ = 0;
};

std::uint64_t hashOfBytes(std::string_view bytes);

// A regular file's identity from its status and the hash of the bytes it
// held, made as they went by.
FileIdentity identityWithHash(const struct stat& status, std::uint64_t hash);

// The very file, untouched: same device, inode, size and modification time.
bool isUntouched(const struct stat& status, const FileIdentity& identity);

// Other bytes-for-bytes the same: the same size and hash, whatever file holds them.
bool holdsTheSameBytes(std::string_view bytes, const FileIdentity& identity);

}  // namespace host
