#pragma once
// Comma-separated values as RFC 4180 has them and as spreadsheets write them.
// Writing: a field holding a comma, a double quote, CR or LF is quoted and its
// quotes doubled; rows end in CR LF. Reading: an optional UTF-8 byte-order
// mark, CR LF or LF line ends, quoted or bare fields, a last line end or none;
// empty lines are skipped.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

void appendCsvRow(std::string& out, const std::vector<std::string>& fields);

struct CsvRow {
  std::size_t line = 0;                 // where the row begins, from 1
  std::vector<std::string> fields;
  std::vector<std::size_t> fieldLines;  // where each field begins
};

struct CsvProblem {
  std::size_t line = 0;
  std::string what;
};

struct CsvTable {
  std::vector<CsvRow> rows;  // the first is the header; rows with a problem are left out
  std::vector<CsvProblem> problems;
};

CsvTable readCsv(std::string_view bytes);

}  // namespace cli
