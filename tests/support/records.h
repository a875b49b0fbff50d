#pragma once
// Records for tests, and their forms: built by a number or an OAC, put into
// the tables as a loaded file leaves them, typed at the entry screen, and
// written as the save writes them.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "console/single.h"
#include "store/program.h"
#include "store/record_tables.h"

namespace oac::testing {

// The record whose file form is tests/fixtures/one_record.oac.
inline Record exampleRecord() {
  return {"OAC-1", "COUNTY A", "ST", "BASIN A", "PROSPECT A", "OWNER A", Single::nearest(12.5),
          Single::nearest(10), "2D", "1981", "W-1", "T-1"};
}

// A record of its own for each number: "W-7", "COUNTY 7", ..., 7.5 gross miles.
inline Record numberedRecord(int n) {
  const std::string s = std::to_string(n);
  return {"W-" + s,   "COUNTY " + s, "ST", "BASIN " + s, "PROSPECT " + s, "OWNER " + s,
          Single::nearest(n + 0.5), Single::fromInt(n), "2D", "19" + s, "WB" + s, "TF" + s};
}

// A record with a text of its own in every field, the one of the one-record
// listing fixtures: A-100 in LINCOLN, NM.
inline Record recordA100() {
  return {"A-100", "LINCOLN", "NM", "PERMIAN", "NORTH RIDGE", "SMITH", Single::nearest(12.5),
          Single::nearest(10), "12", "1984", "W12", "T7"};
}

// The ten text fields of a record, in the order the file holds them.
inline std::array<std::string*, 10> textFieldsOf(Record& r) {
  return {&r.oac,    &r.county,   &r.state,    &r.basin,     &r.prospect,
          &r.owner,  &r.foldType, &r.yearShot, &r.wattiBase, &r.tubeFile};
}

// numberedRecord(n) with each of its ten texts `length` characters long.
inline Record wideRecord(int n, std::size_t length) {
  Record record = numberedRecord(n);
  for (std::string* text : textFieldsOf(record))
    text->resize(length, static_cast<char>('A' + n % 26));
  return record;
}

// wideRecord(1, length) .. wideRecord(count, length).
inline std::vector<Record> wideRecords(int count, std::size_t length) {
  std::vector<Record> records;
  for (int n = 1; n <= count; ++n) records.push_back(wideRecord(n, length));
  return records;
}

// Every text field names its OAC, so a moved or lost field shows at once.
inline Record recordOf(const std::string& oac, double gross = 0, double net = 0) {
  Record r;
  r.oac = oac;
  r.county = oac + "-CO";
  r.state = oac + "-ST";
  r.basin = oac + "-BA";
  r.prospect = oac + "-PR";
  r.owner = oac + "-OW";
  r.grossMiles = Single::nearest(gross);
  r.netMiles = Single::nearest(net);
  r.foldType = oac + "-FT";
  r.yearShot = oac + "-YS";
  r.wattiBase = oac + "-WB";
  r.tubeFile = oac + "-TF";
  return r;
}

// Rows 1..n of the entry and the sorted table, recordCount n.
inline void putRecords(Program& program, const std::vector<Record>& records) {
  int row = 0;
  for (const Record& r : records) {
    ++row;
    program.tables.entryTable[row] = r;
    program.tables.sortedTable[row] = r;
  }
  program.tables.recordCount = row;
}

inline std::vector<std::string> oacsOf(const RecordTable& table, int count) {
  std::vector<std::string> oacs;
  for (int row = 1; row <= count; ++row) oacs.push_back(table[row].oac);
  return oacs;
}

// The lines typed at the entry screen for recordOf(oac, gross, net), in the
// order of its prompts: the OAC, the nine texts, the two miles.
inline std::vector<std::string> entryAnswersOf(const std::string& oac,
                                               const std::string& gross = "0",
                                               const std::string& net = "0") {
  std::vector<std::string> answers{oac};
  for (const char* field : {"-CO", "-ST", "-BA", "-PR", "-OW", "-FT", "-YS", "-WB", "-TF"})
    answers.push_back(oac + field);
  answers.push_back(gross);
  answers.push_back(net);
  return answers;
}

// The keys of lines, each ended by Enter.
inline std::string keysOfLines(const std::vector<std::string>& lines) {
  std::string keys;
  for (const std::string& line : lines) keys += line + "\r";
  return keys;
}

// The keys that type recordOf(oac, gross, net) at the entry screen.
inline std::string typedRecord(const std::string& oac, const std::string& gross = "0",
                               const std::string& net = "0") {
  return keysOfLines(entryAnswersOf(oac, gross, net));
}

// The three lines that the save writes for recordOf(oac, ...), with the miles
// given as the save writes them: "12.5", "-3", ".5", "1.234568E+07".
inline std::string savedLinesOf(const std::string& oac, const std::string& gross = "0",
                                const std::string& net = "0") {
  auto item = [&](const char* field) { return "\"" + oac + field + "\""; };
  return item("") + "," + item("-CO") + "," + item("-ST") + "," + item("-BA") + "\r\n" +
         item("-PR") + "," + item("-OW") + "," + gross + "," + net + "\r\n" +
         item("-FT") + "," + item("-YS") + "," + item("-WB") + "," + item("-TF") + "\r\n";
}

// A whole data file around its lines: the end byte 1Ah, then zero filler up to
// the end of the last 128-byte block (tests/support_test.cpp holds this to
// the fixtures).
inline std::string savedFileOf(std::string lines) {
  lines += '\x1a';
  lines.resize((lines.size() + 127) / 128 * 128, '\0');
  return lines;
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
  return savedFileOf(numberedLines(count, first));
}

}  // namespace oac::testing
