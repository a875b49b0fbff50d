// Deleting a record by its OAC, and the save after it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/delete_record.h"
#include "tests/support/fixture.h"
#include "tests/support/records.h"
#include "tests/support/screen_lines.h"
#include "tests/support/test_program.h"
#include "tests/support/visits.h"

namespace oac {
namespace {

using testing::Ending;
using testing::TestProgram;
using testing::recordOf;

Ending deleteTyping(TestProgram& t, const std::string& line) {
  t.keys.type(line).type("\r");
  return t.run([](Program& p) { deleteRecord(p); });
}

std::vector<Record> pqrs() { return {recordOf("P"), recordOf("Q"), recordOf("R"), recordOf("S")}; }

TEST(DeleteRecord, TheLaterRowsMoveUpInBothTables) {
  TestProgram t;
  testing::putRecords(t.program, pqrs());
  ASSERT_EQ(deleteTyping(t, "Q"), Ending::Returned);
  const RecordTables& tables = t.program.tables;
  EXPECT_EQ(tables.recordCount, 3);
  const std::vector<Record> left{recordOf("P"), recordOf("R"), recordOf("S")};
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(tables.entryTable[row], left[static_cast<std::size_t>(row - 1)]) << row;
    EXPECT_EQ(tables.sortedTable[row], left[static_cast<std::size_t>(row - 1)]) << row;
  }
  // Row 4 still holds the former last record, past the count.
  EXPECT_EQ(tables.entryTable[4], recordOf("S"));
  EXPECT_EQ(tables.sortedTable[4], recordOf("S"));
  EXPECT_TRUE(t.program.unsavedChanges);
  auto expected = std::vector<std::string>(Screen::kRows);
  expected[0] = "PLEASE WAIT - I'M DELETING";
  EXPECT_EQ(t.screenRows(), expected);
}

struct DeleteCase {
  std::vector<std::string> oacs;
  std::string typed;
  std::vector<std::string> left;
};

TEST(DeleteRecord, RemovesTheFirstRowHoldingExactlyThatOac) {
  const DeleteCase cases[] = {
      {{"P", "Q", "R", "S"}, "S", {"P", "Q", "R"}},  // the last row: nothing moves
      {{"P", "Q", "R", "S"}, "P", {"Q", "R", "S"}},
      {{"P"}, "P", {}},                              // the only record
      {{"P", "Q"}, "  Q  ", {"P"}},                  // blanks around it are dropped
      {{"P", "", "Q"}, "", {"P", "Q"}},              // an empty line finds the empty OAC
      {{"ABC", "abc"}, "abc", {"ABC"}},
      // A data file can hold an OAC twice: only the first of them goes.
      {{"D", "P", "D", "Q", "D"}, "D", {"P", "D", "Q", "D"}},
  };
  for (const DeleteCase& c : cases) {
    TestProgram t;
    std::vector<Record> records;
    for (const auto& oac : c.oacs)
      records.push_back(recordOf(oac, static_cast<double>(records.size()), 0));
    testing::putRecords(t.program, records);
    ASSERT_EQ(deleteTyping(t, c.typed), Ending::Returned);
    const RecordTables& tables = t.program.tables;
    EXPECT_EQ(testing::oacsOf(tables.entryTable, tables.recordCount), c.left) << c.typed;
    for (int row = 1; row <= tables.recordCount; ++row)
      EXPECT_EQ(tables.entryTable[row], tables.sortedTable[row]) << c.typed << " row " << row;
  }
}

struct WaitCase {
  const char* typed;
  int movedRows;  // one "PLEASE WAIT" for each
  bool removed;   // then "PLEASE WAIT - I'M DELETING"
};

constexpr WaitCase kWaitCases[] = {
    {"P", 3, true}, {"Q", 2, true}, {"R", 1, true}, {"S", 0, true}, {"X", 0, false},
};

TEST(DeleteRecord, OnePleaseWaitForEachRowMovedThenTheDeletingScreen) {
  for (const WaitCase& c : kWaitCases) {
    TestProgram t;
    testing::putRecords(t.program, pqrs());
    testing::FirstLineLog log;
    t.console.screen().reportProgressTo(&log);
    ASSERT_EQ(deleteTyping(t, c.typed), Ending::Returned);
    std::vector<std::string> expected{std::string("OAC ? ") + c.typed};
    for (int i = 0; i < c.movedRows; ++i) expected.push_back("PLEASE WAIT");
    if (c.removed) expected.push_back("PLEASE WAIT - I'M DELETING");
    EXPECT_EQ(log.lines, expected) << c.typed;
  }
}

TEST(DeleteRecord, EachRowsPleaseWaitComesBetweenItsOacAndItsCounty) {
  TestProgram t;
  testing::putRecords(t.program, pqrs());
  testing::FirstLineLog log;
  t.console.screen().reportProgressTo(&log);
  // What rows 2 and 3 of both tables hold at each "PLEASE WAIT".
  std::vector<std::string> seen;
  log.onLine = [&](const std::string& line) {
    if (line != "PLEASE WAIT") return;
    const RecordTables& tables = t.program.tables;
    for (int row : {2, 3})
      for (const RecordTable* table : {&tables.entryTable, &tables.sortedTable})
        seen.push_back((*table)[row].oac + " " + (*table)[row].county);
  };
  ASSERT_EQ(deleteTyping(t, "Q"), Ending::Returned);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "R Q-CO", "R Q-CO", "R R-CO", "R R-CO",  // row 2 is being moved
                      "R R-CO", "R R-CO", "S R-CO", "S R-CO",  // then row 3
                  }));
}

TEST(DeleteRecord, AnOacThatNoRowHoldsChangesNothing) {
  for (const char* typed : {"X", "p", "PP", ""}) {
    TestProgram t;
    testing::putRecords(t.program, pqrs());
    ASSERT_EQ(deleteTyping(t, typed), Ending::Returned);
    EXPECT_EQ(t.program.tables.recordCount, 4);
    EXPECT_EQ(testing::oacsOf(t.program.tables.sortedTable, 4),
              (std::vector<std::string>{"P", "Q", "R", "S"}));
    EXPECT_FALSE(t.program.unsavedChanges);
    // The menu follows the typed line directly.
    std::string line = std::string("OAC ? ") + typed;
    while (line.back() == ' ') line.pop_back();  // a screen row shows no trailing blanks
    EXPECT_EQ(t.topRows(2), (std::vector<std::string>{line, ""}));
  }
}

TEST(DeleteRecord, AnEmptyTableExaminesNoRow) {
  TestProgram t;
  ASSERT_EQ(deleteTyping(t, ""), Ending::Returned);
  EXPECT_EQ(t.program.tables.recordCount, 0);
  EXPECT_EQ(t.program.tables.entryTable[1], Record{});
}

TEST(RemoveRow, MovesEachLaterRowFieldByFieldAndReturnsTheNewCount) {
  TestProgram t;
  testing::putRecords(t.program, pqrs());
  // The sorted table is written from the entry table, row by row.
  t.program.tables.sortedTable[3] = recordOf("ELSE");
  int newCount = 0;
  ASSERT_EQ(t.run([&](Program& p) { newCount = removeRow(p, 1); }), Ending::Returned);
  EXPECT_EQ(newCount, 3);
  EXPECT_EQ(t.program.tables.recordCount, 4);  // set by the command, not here
  EXPECT_EQ(testing::oacsOf(t.program.tables.sortedTable, 4),
            (std::vector<std::string>{"Q", "R", "S", "S"}));
  EXPECT_EQ(t.program.tables.sortedTable[2], recordOf("R"));
  EXPECT_EQ(t.console.screen().rowText(1), "PLEASE WAIT");
}

// Row r of the data file holds recordOf(oacs[r - 1], r): its gross miles name its row.
std::string fileOfRows(const std::vector<std::string>& oacs, const std::vector<int>& rows) {
  std::string lines;
  for (int row : rows)
    lines += testing::savedLinesOf(oacs[static_cast<std::size_t>(row - 1)], std::to_string(row));
  return testing::savedFileOf(lines);
}

struct SavedDeleteCase {
  std::vector<std::string> loaded;
  std::vector<std::string> typed;  // each through menu choice "2"
  std::vector<int> keptRows;       // of the loaded file, in the order saved
};

TEST(DeleteRecord, TheSaveHoldsTheRowsLeftInTheirOrder) {
  const std::vector<std::string> pqrs{"P", "Q", "R", "S"};
  const SavedDeleteCase cases[] = {
      {pqrs, {"Q"}, {1, 3, 4}},
      {pqrs, {"S"}, {1, 2, 3}},  // the last row
      {pqrs, {"P"}, {2, 3, 4}},
      {pqrs, {"Q", "S"}, {1, 3}},
      // An OAC that no row holds: the file is saved as it was loaded.
      {pqrs, {"X"}, {1, 2, 3, 4}},
      {pqrs, {"q"}, {1, 2, 3, 4}},
      // A data file can hold an OAC twice: the first row holding it goes.
      {{"D", "P", "D", "Q"}, {"D"}, {2, 3, 4}},
      {{"D", "P", "D", "Q", "D"}, {"D"}, {2, 3, 4, 5}},
      {{"P", "D", "D"}, {"D", "D"}, {1}},
  };
  for (const SavedDeleteCase& c : cases) {
    std::vector<int> allRows;
    for (std::size_t row = 1; row <= c.loaded.size(); ++row)
      allRows.push_back(static_cast<int>(row));
    std::string keys;
    for (const std::string& oac : c.typed) keys += "2" + oac + "\r";
    TestProgram t;
    ASSERT_EQ(testing::visitThenSave(t, fileOfRows(c.loaded, allRows), keys), Ending::NormalEnd)
        << ::testing::PrintToString(c.typed);
    EXPECT_EQ(t.folder.read(testing::kVisitFile), fileOfRows(c.loaded, c.keptRows))
        << ::testing::PrintToString(c.loaded) << " less " << ::testing::PrintToString(c.typed);
  }
}

TEST(DeleteRecord, DeletingTheOnlyRecordSavesAFileOfNoRecords) {
  TestProgram t;
  ASSERT_EQ(testing::visitThenSave(t, fileOfRows({"P"}, {1}), "2P\r"), Ending::NormalEnd);
  const std::string saved = t.folder.read(testing::kVisitFile);
  ASSERT_EQ(saved.size(), 128u);
  EXPECT_EQ(saved[0], '\x1a');
  EXPECT_EQ(saved, testing::readFixture("zero_records.oac"));
}

}  // namespace
}  // namespace oac
