/*
 * Orders texts by their bytes and copies single hits from the sorted table to the result table.
 */
#include "store/record_tables.h"

#include <algorithm>
#include <stdexcept>

#include "console/console.h"
#include "console/wait_screen.h"

namespace oac {

int compareText(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Where char is signed, byte 80h would sort before A; unsigned, it is 128 against 65.
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void copyResultRow(RecordTables& tables, Console& console, int row) {
  // hitCount is the target row, so the caller raises it before the call.
  if (row < 1 || row > kTableRows || tables.hitCount < 1 || tables.hitCount > kTableRows)
    throw std::logic_error("copyResultRow outside the tables");
  tables.resultTable[tables.hitCount] = tables.sortedTable[row];
  showWaitScreen(console);
  console.outputProgress();
}

}  // namespace oac
