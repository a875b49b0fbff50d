#pragma once
// Records as CSV and as JSON, texts in UTF-8 through the code page 437 table.

#include <string>
#include <vector>

#include "store/record_tables.h"

namespace cli {

// A header row of the twelve field names, then one row per record; each number
// in the text the data file holds for it.
std::string recordsAsCsv(const std::vector<oac::Record>& records);

// An array of objects with the same names; numbers as JSON numbers that read
// back to the same single-precision value.
std::string recordsAsJson(const std::vector<oac::Record>& records);

// The shortest decimal text that reads back to the same single.
std::string jsonNumber(oac::Single number);

}  // namespace cli
