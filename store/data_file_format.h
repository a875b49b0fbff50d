#pragma once
// The shape of the data file that its reader and its writer share.

#include <cstddef>

#include "store/record_tables.h"

namespace oac {

// After the last line comes this byte; the reader reads nothing after it.
inline constexpr char kEndOfFile = '\x1a';
// The file is written in whole blocks: zero filler after the end-of-file byte.
inline constexpr std::size_t kBlockSize = 128;

// The twelve items of a record in the file's order, three lines of four: line
// is called once per line with its four items (texts, and the two numbers on
// the second line). Both writers lay records out through it.
template <class Line>
void forEachRecordLine(const Record& r, Line&& line) {
  line(r.oac, r.county, r.state, r.basin);
  line(r.prospect, r.owner, r.grossMiles, r.netMiles);
  line(r.foldType, r.yearShot, r.wattiBase, r.tubeFile);
}

}  // namespace oac
