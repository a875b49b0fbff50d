#include "host/file_identity.h"

#include <algorithm>
#include <cstring>

namespace host {
namespace {

std::int64_t nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

// A changed file is told apart from the loaded one by its bytes only when its
// size is the same, so the hash need not resist a forger; it need only be
// quick, since every load and save runs it over the whole file.
void ByteHash::mixStep(const unsigned char* bytes) {
  for (std::size_t lane = 0; lane < kLanes; ++lane) {
    std::uint64_t word;
    std::memcpy(&word, bytes + 8 * lane, sizeof word);
    lanes_[lane] = mixed(lanes_[lane], word);
  }
}

void ByteHash::add(std::string_view bytes) {
  length_ += bytes.size();
  const auto* next = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  if (pendingCount_ > 0) {
    const std::size_t taken = std::min(left, kStep - pendingCount_);
    std::memcpy(pending_ + pendingCount_, next, taken);
    pendingCount_ += taken;
    next += taken;
    left -= taken;
    if (pendingCount_ < kStep) return;
    mixStep(pending_);
    pendingCount_ = 0;
  }
  for (; left >= kStep; next += kStep, left -= kStep) mixStep(next);
  std::memcpy(pending_, next, left);
  pendingCount_ = left;
}

std::uint64_t ByteHash::value() const {
  // The lanes one after the other, the whole words left, the last bytes padded
  // with zeros, and the length, so that trailing zero bytes still count; then
  // a final scramble of all 64 bits.
  std::uint64_t hash = lanes_[0];
  for (std::size_t lane = 1; lane < kLanes; ++lane) hash = mixed(hash, lanes_[lane]);
  std::size_t at = 0;
  for (; at + 8 <= pendingCount_; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, pending_ + at, sizeof word);
    hash = mixed(hash, word);
  }
  std::uint64_t word = 0;
  std::memcpy(&word, pending_ + at, pendingCount_ - at);
  hash = mixed(hash, word);
  hash ^= length_;
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdu;
  hash ^= hash >> 33;
  hash *= 0xc4ceb9fe1a85ec53u;
  hash ^= hash >> 33;
  return hash;
}

std::uint64_t hashOfBytes(std::string_view bytes) {
  ByteHash hash;
  hash.add(bytes);
  return hash.value();
}

FileIdentity identityWithHash(const struct stat& status, std::uint64_t hash) {
  FileIdentity identity;
  identity.device = status.st_dev;
  identity.inode = status.st_ino;
  identity.size = status.st_size;
  identity.modifiedNs = nanoseconds(status.st_mtim);
  identity.hash = hash;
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
