#pragma once
// The shape of the data file that its reader and its writer share.

#include <cstddef>

namespace oac {

// After the last line comes this byte; the reader reads nothing after it.
inline constexpr char kEndOfFile = '\x1a';
// The file is written in whole blocks: zero filler after the end-of-file byte.
inline constexpr std::size_t kBlockSize = 128;

}  // namespace oac
