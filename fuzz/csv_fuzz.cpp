// Feeds arbitrary bytes to the CSV reader and to the import's checks. Every row
// read must write and read again to the same fields, and every record that the
// import accepts must save and load again unchanged.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "cli/csv.h"
#include "cli/record_import.h"
#include "store/data_file_reader.h"
#include "store/data_file_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const cli::CsvTable table = cli::readCsv(bytes);
  for (const cli::CsvRow& row : table.rows) {
    if (row.fields.size() == 1 && row.fields.front().empty()) continue;  // writes as an empty line
    if (row.fields.front().starts_with("\xEF\xBB\xBF")) continue;  // reads as a byte-order mark
    std::string written;
    cli::appendCsvRow(written, row.fields);
    const cli::CsvTable again = cli::readCsv(written);
    if (again.rows.size() != 1 || again.rows.front().fields != row.fields ||
        !again.problems.empty())
      std::abort();
  }

  const cli::ImportResult imported = cli::recordsFromCsv(bytes);
  if (!imported.problems.empty() && !imported.records.empty()) std::abort();
  if (imported.records.size() > static_cast<std::size_t>(oac::kTableRows)) std::abort();
  auto rows = std::make_unique<oac::RecordTable>();
  int count = 0;
  for (const oac::Record& record : imported.records) (*rows)[++count] = record;
  oac::DataFileReader reader(oac::dataFileBytes(*rows, count));
  const std::vector<oac::Record> loaded = oac::readRecords(reader);
  if (loaded != imported.records) std::abort();
  return 0;
}
