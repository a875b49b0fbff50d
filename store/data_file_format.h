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
// the second line).
template <class Line>
void forEachRecordLine(const Record& r, Line&& line) {
  line(r.oac, r.county, r.state, r.basin);
  line(r.prospect, r.owner, r.grossMiles, r.netMiles);
  line(r.foldType, r.yearShot, r.wattiBase, r.tubeFile);
}

// The three lines of a record as a save writes them, into out: each text in
// double quotes (nothing inside is escaped: a quote in a text goes out as it
// is), each number in its file text (out.item takes both), commas between the
// four items of a line, CR LF after it. Both writers, the save's and the
// crash rescue's, lay records out through it.
template <class Out>
void writeRecordItems(Out& out, const Record& record) {
  forEachRecordLine(record, [&out](const auto& a, const auto& b, const auto& c, const auto& d) {
    out.item(a);
    out.put(',');
    out.item(b);
    out.put(',');
    out.item(c);
    out.put(',');
    out.item(d);
    out.lineEnd();
  });
}

}  // namespace oac
