#include "commands/alphabetize.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "console/wait_screen.h"

namespace oac {

namespace {

constexpr int kWaitColumn = 20;

// Entry rows 1..records in OAC order; equal OACs keep their entry order, and
// OACs at or above "ZZZ" take their places like any other, so every record is
// placed exactly once.
std::vector<int> rowsInOacOrder(const RecordTable& entryTable, int records) {
  std::vector<int> rows(static_cast<std::size_t>(records));
  std::iota(rows.begin(), rows.end(), 1);
  std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
    return compareText(entryTable[a].oac, entryTable[b].oac) < 0;
  });
  return rows;
}

}  // namespace

void alphabetize(Program& program) {
  Console& console = program.console;
  RecordTables& tables = program.tables;
  const int positions = tables.recordCount;  // the terminator's included
  const int records = positions - 1;
  const std::vector<int> order = rowsInOacOrder(tables.entryTable, records);

  console.clearScreen();
  for (int position = 1; position <= positions; ++position) {
    showWaitScreen(console, "PLEASE WAIT - I'M ALPHABETIZING", kWaitColumn);
    if (position <= records) {
      Record& target = tables.sortedTable[position];
      const Record& taken = tables.entryTable[order[position - 1]];
      if (target != taken) program.unsavedChanges = true;
      target = taken;
    } else if (position <= kTableRows) {
      // The terminator's position keeps only "ZZZ" and is dropped below. With
      // all 200 rows taken the terminator has no row at all.
      tables.sortedTable[position].oac = "ZZZ";
    }
  }

  tables.recordCount = records;
  for (int row = 1; row <= records; ++row) tables.entryTable[row] = tables.sortedTable[row];
}

}  // namespace oac
