#pragma once
// The three record tables. Rows 1 to 200 hold records; row 0 exists and is
// never used. Rows past the count are never cleared.

#include <array>
#include <string>
#include <string_view>

#include "console/single.h"

namespace oac {

struct Record {
  std::string oac;
  std::string county;
  std::string state;
  std::string basin;
  std::string prospect;
  std::string owner;
  Single grossMiles;
  Single netMiles;
  std::string foldType;
  std::string yearShot;
  std::string wattiBase;
  std::string tubeFile;

  friend bool operator==(const Record&, const Record&) = default;
};

inline constexpr int kTableRows = 200;

// Addressed by row and field: table[row].county.
using RecordTable = std::array<Record, kTableRows + 1>;

struct RecordTables {
  RecordTable entryTable;   // entry order
  RecordTable sortedTable;  // listed, searched and saved in this order
  RecordTable resultTable;  // the last search's hits
  int recordCount = 0;      // rows 1..recordCount of entry and sorted tables
  int hitCount = 0;         // rows 1..hitCount of the result table
};

// The comparison of texts used everywhere: by unsigned bytes, a prefix before
// the longer text.
int compareText(std::string_view a, std::string_view b);

class Console;

// Copies sortedTable row into resultTable row hitCount (the count is not
// changed here), then shows the "PLEASE WAIT" screen.
void copyResultRow(RecordTables& tables, Console& console, int row);

}  // namespace oac
