#pragma once
// Records from CSV: the columns found by their names, every field checked by the
// rules a typed record meets.

#include <string>
#include <string_view>
#include <vector>

#include "store/record_tables.h"

namespace cli {

struct ImportProblem {
  std::size_t line = 0;
  std::string what;  // "COUNTY: ..." or about the whole row
};

struct ImportResult {
  std::vector<oac::Record> records;
  std::vector<ImportProblem> problems;  // in line order; records count only without them
};

ImportResult recordsFromCsv(std::string_view csv);

}  // namespace cli
