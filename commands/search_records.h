#pragma once
// Menu key "5": the records of the sorted table whose chosen field equals a
// typed value, copied in row order into the result table and listed.

#include <string>
#include <string_view>

#include "console/output_channel.h"
#include "store/program.h"

namespace oac {

void searchRecords(Program& program);

// A field that can be searched on, by its name: OAC, COUNTY, STATE, BASIN or
// PROSPECT (capitals only, as the keys of the search screen).
struct SearchField {
  const char* name;
  std::string Record::*field;
};
const SearchField* searchFieldNamed(std::string_view name);

// Every row of the sorted table whose field equals the value exactly, in row
// order, as a hit. hitCount is set to 0 first by the caller.
void findHits(Program& program, const SearchField& field, std::string_view searchValue);

// One more hit: hitCount goes up by one and sortedTable row takes that place
// in the result table ("PLEASE WAIT" on a cleared screen).
void addHit(Program& program, int row);

// Result rows 1..hitCount with their totals. On the screen: cleared first and
// held until the space bar. On the printer: the screen's record lines, and
// nothing after the count line.
void listResults(Program& program, Destination destination);

}  // namespace oac
