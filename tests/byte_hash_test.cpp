/*
 * Checks that host::ByteHash, fed piece by piece, gives the value host::hashOfBytes gives for the
 * whole, and that small changes to the bytes change that value.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/file_identity.h"

namespace {

// Repeatable bytes, starting 7, 138, 18. As 131 and 251 have no common factor, no value comes
// twice within 251 bytes.
std::string sampleBytes(std::size_t size) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

// The loader hashes the file in the blocks it reads; the save hashes it whole.
TEST(ByteHash, IsTheSameHoweverTheBytesAreCut) {
  const std::string bytes = sampleBytes(1000);
  const std::uint64_t whole = host::hashOfBytes(bytes);
  for (const std::size_t piece : {1u, 3u, 7u, 8u, 9u, 15u, 64u, 999u}) {
    host::ByteHash hash;
    // substr shortens the last piece: 999 is followed by a piece of 1.
    for (std::size_t at = 0; at < bytes.size(); at += piece)
      hash.add(std::string_view(bytes).substr(at, piece));
    EXPECT_EQ(hash.value(), whole) << "pieces of " << piece;
  }
  host::ByteHash withEmptyPieces;
  withEmptyPieces.add("");
  withEmptyPieces.add(std::string_view(bytes).substr(0, 5));
  withEmptyPieces.add("");
  withEmptyPieces.add(std::string_view(bytes).substr(5));
  EXPECT_EQ(withEmptyPieces.value(), whole);
}

TEST(ByteHash, TellsApartBytesThatDifferLittle) {
  const std::string base = sampleBytes(40);
  std::set<std::uint64_t> hashes = {host::hashOfBytes(base)};
  // Counts every input hashed: the base, 40 bytes with two flips each and seven others make 88.
  // The set holds as many only if no two hashes are equal.
  std::size_t variants = 1;
  for (std::size_t at = 0; at < base.size(); ++at)
    for (const int flip : {0x01, 0x80}) {
      std::string changed = base;
      changed[at] = static_cast<char>(changed[at] ^ flip);
      hashes.insert(host::hashOfBytes(changed));
      ++variants;
    }
  // Zero bytes at the end, and the order of two words, count too.
  for (const std::string& other : {std::string(), std::string(1, '\0'), std::string(8, '\0'),
                                   std::string(9, '\0'), base + '\0', base + std::string(8, '\0'),
                                   base.substr(8, 8) + base.substr(0, 8) + base.substr(16)}) {
    hashes.insert(host::hashOfBytes(other));
    ++variants;
  }
  EXPECT_EQ(hashes.size(), variants);
}

}  // namespace
