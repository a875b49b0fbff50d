#pragma once
// Records for the store's tests: the example record of the data file and
// records made from a number.

#include <string>

#include "store/record_tables.h"

namespace oac::testing {

// The record whose file form is tests/fixtures/one_record.oac.
inline Record exampleRecord() {
  return {"OAC-1", "COUNTY A",       "ST",   "BASIN A", "PROSPECT A", "OWNER A", Single::nearest(12.5),
          Single::nearest(10), "2D", "1981", "W-1",     "T-1"};
}

// A record of its own for each number: "W-7", "COUNTY 7", ..., 7.5 gross miles.
inline Record numberedRecord(int n) {
  const std::string s = std::to_string(n);
  return {"W-" + s,   "COUNTY " + s, "ST", "BASIN " + s, "PROSPECT " + s, "OWNER " + s,
          Single::nearest(n + 0.5), Single::fromInt(n), "2D", "19" + s, "WB" + s, "TF" + s};
}

// The record of the listing's worked example.
inline Record workedExample() {
  return {"A-100", "LINCOLN", "NM", "PERMIAN", "NORTH RIDGE", "SMITH", Single::nearest(12.5),
          Single::nearest(10), "12", "1984", "W12", "T7"};
}

// The lines of records first..first+count-1 by numberedRecord, as the program
// saves them, without the end byte.
inline std::string numberedLines(int count, int first = 1) {
  std::string bytes;
  for (int n = first; n < first + count; ++n) {
    const std::string s = std::to_string(n);
    bytes += "\"W-" + s + "\",\"COUNTY " + s + "\",\"ST\",\"BASIN " + s + "\"\r\n";
    bytes += "\"PROSPECT " + s + "\",\"OWNER " + s + "\"," + s + ".5," + s + "\r\n";
    bytes += "\"2D\",\"19" + s + "\",\"WB" + s + "\",\"TF" + s + "\"\r\n";
  }
  return bytes;
}

// The file form of records 1..count by numberedRecord, as the program saves it.
inline std::string numberedFile(int count, int first = 1) {
  std::string bytes = numberedLines(count, first);
  bytes += '\x1a';
  bytes.resize((bytes.size() + 127) / 128 * 128, '\0');
  return bytes;
}

}  // namespace oac::testing
