// Alphabetizing at the end of the entry: the order of compareText, every
// record kept exactly once, the terminator dropped, the order copied back and
// saved.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/alphabetize.h"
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
using testing::savedLinesOf;
using testing::typedRecord;

// Entry rows 1..n hold the OACs, row n+1 the terminator; the sorted table
// holds something else, as after records were typed.
void enteredWithTerminator(TestProgram& t, const std::vector<std::string>& oacs) {
  RecordTables& tables = t.program.tables;
  int row = 0;
  for (const std::string& oac : oacs) {
    ++row;
    tables.entryTable[row] = recordOf(oac, row, 0);
    tables.sortedTable[row] = recordOf("OLD" + std::to_string(row));
  }
  tables.entryTable[row + 1].oac = "ZZZ";
  tables.sortedTable[row + 1] = recordOf("OLD" + std::to_string(row + 1));
  tables.recordCount = row + 1;
}

std::vector<std::string> sortedOacs(const std::vector<std::string>& oacs) {
  TestProgram t;
  enteredWithTerminator(t, oacs);
  EXPECT_EQ(t.run([](Program& p) { alphabetize(p); }), Ending::Returned);
  const RecordTables& tables = t.program.tables;
  EXPECT_EQ(tables.recordCount, static_cast<int>(oacs.size()));
  for (int row = 1; row <= tables.recordCount; ++row)
    EXPECT_EQ(tables.entryTable[row], tables.sortedTable[row]) << row;
  return testing::oacsOf(tables.sortedTable, tables.recordCount);
}

TEST(Alphabetize, WholeRecordsMoveToTheirPlacesInOacOrder) {
  TestProgram t;
  enteredWithTerminator(t, {"X", "P", "T"});
  ASSERT_EQ(t.run([](Program& p) { alphabetize(p); }), Ending::Returned);
  const RecordTables& tables = t.program.tables;
  EXPECT_EQ(tables.recordCount, 3);
  EXPECT_EQ(tables.sortedTable[1], recordOf("P", 2, 0));
  EXPECT_EQ(tables.sortedTable[2], recordOf("T", 3, 0));
  EXPECT_EQ(tables.sortedTable[3], recordOf("X", 1, 0));
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(tables.entryTable[row], tables.sortedTable[row]);
  // The terminator's position keeps only "ZZZ", past the count.
  EXPECT_EQ(tables.sortedTable[4].oac, "ZZZ");
  EXPECT_EQ(tables.sortedTable[4].county, "OLD4-CO");
  EXPECT_EQ(tables.entryTable[4].oac, "ZZZ");
  auto expected = std::vector<std::string>(Screen::kRows);
  expected[0] = std::string(19, ' ') + "PLEASE WAIT - I'M ALPHABETIZING";
  EXPECT_EQ(t.screenRows(), expected);
  EXPECT_TRUE(t.program.unsavedChanges);
}

struct OrderCase {
  std::vector<std::string> entered;
  std::vector<std::string> sorted;
};

TEST(Alphabetize, OrdersByCharacterCodesFromTheFirst) {
  const OrderCase cases[] = {
      {{"A9", "A10"}, {"A10", "A9"}},
      {{"ABC", "AB", "A B"}, {"A B", "AB", "ABC"}},
      {{"B", "", "A"}, {"", "A", "B"}},
      {{"a", "Z", "9"}, {"9", "Z", "a"}},
      {{"P", "Q", "R"}, {"P", "Q", "R"}},
      {{"R", "Q", "P"}, {"P", "Q", "R"}},
      {{"Q"}, {"Q"}},
      // At or above "ZZZ": placed like any other OAC.
      {{"abc", "ZZZA", "M", "zz", "\x80", "[", "ZZ"},
       {"M", "ZZ", "ZZZA", "[", "abc", "zz", "\x80"}},
  };
  for (const OrderCase& c : cases) EXPECT_EQ(sortedOacs(c.entered), c.sorted);
}

const std::string kAlphabetizingWait = std::string(19, ' ') + "PLEASE WAIT - I'M ALPHABETIZING";

TEST(Alphabetize, TheWaitTextStandsInColumnTwentyOnceForEveryPositionTheTerminatorsIncluded) {
  for (const std::size_t records : {0u, 1u, 3u, 199u}) {
    TestProgram t;
    std::vector<std::string> oacs;
    for (std::size_t i = 0; i < records; ++i) oacs.push_back("R" + std::to_string(1000 - i));
    enteredWithTerminator(t, oacs);
    testing::FirstLineLog log;
    t.console.screen().reportProgressTo(&log);
    ASSERT_EQ(t.run([](Program& p) { alphabetize(p); }), Ending::Returned);
    EXPECT_EQ(log.count(kAlphabetizingWait), static_cast<int>(records) + 1) << records;
    EXPECT_EQ(log.lines.size(), records + 1) << records;  // and nothing else
  }
}

TEST(Alphabetize, TheTerminatorAloneLeavesAnEmptyTable) {
  EXPECT_EQ(sortedOacs({}), std::vector<std::string>{});
  TestProgram t;
  enteredWithTerminator(t, {});
  ASSERT_EQ(t.run([](Program& p) { alphabetize(p); }), Ending::Returned);
  // Its position keeps "ZZZ" and whatever else the row held; nothing is copied back.
  EXPECT_EQ(t.program.tables.sortedTable[1].oac, "ZZZ");
  EXPECT_EQ(t.program.tables.sortedTable[1].county, "OLD1-CO");
  EXPECT_EQ(t.program.tables.entryTable[1].oac, "ZZZ");
  EXPECT_EQ(t.program.tables.entryTable[1].county, "");
}

TEST(Alphabetize, DuplicatesAndZZZFromAFileAreEachKeptOnceInEntryOrder) {
  TestProgram t;
  enteredWithTerminator(t, {"DUP", "ZZZ", "B", "DUP", "ZZZ", "DUP"});
  ASSERT_EQ(t.run([](Program& p) { alphabetize(p); }), Ending::Returned);
  const RecordTables& tables = t.program.tables;
  ASSERT_EQ(tables.recordCount, 6);
  // recordOf(oac, row) carries the entry row in grossMiles.
  const std::vector<std::pair<std::string, int>> expected{{"B", 3},   {"DUP", 1}, {"DUP", 4},
                                                          {"DUP", 6}, {"ZZZ", 2}, {"ZZZ", 5}};
  for (int row = 1; row <= 6; ++row) {
    const auto& [oac, from] = expected[static_cast<std::size_t>(row - 1)];
    EXPECT_EQ(tables.sortedTable[row], recordOf(oac, from, 0)) << row;
    EXPECT_EQ(tables.entryTable[row], tables.sortedTable[row]) << row;
  }
}

// Enough rows of one OAC that a sort which is not stable shuffles them: they
// are mixed with other OACs, entered in the reverse of their order.
TEST(Alphabetize, ManyRecordsOfOneOacKeepTheirEntryOrder) {
  TestProgram t;
  std::vector<std::string> oacs;
  for (int i = 0; i < 150; ++i) oacs.push_back(i % 3 == 0 ? "DUP" : "K" + std::to_string(200 - i));
  enteredWithTerminator(t, oacs);
  ASSERT_EQ(t.run([](Program& p) { alphabetize(p); }), Ending::Returned);
  const RecordTables& tables = t.program.tables;
  // recordOf(oac, row) carries the entry row in grossMiles.
  std::vector<double> dupRows;
  for (int row = 1; row <= tables.recordCount; ++row)
    if (tables.sortedTable[row].oac == "DUP")
      dupRows.push_back(tables.sortedTable[row].grossMiles.value());
  ASSERT_EQ(dupRows.size(), 50u);
  for (std::size_t i = 0; i < dupRows.size(); ++i) EXPECT_EQ(dupRows[i], 1 + 3.0 * i) << i;
}

TEST(Alphabetize, TheRowAfterTheTerminatorChangesNothing) {
  for (const char* after : {"", "A", "zzz", "ZZZZ"}) {
    TestProgram t;
    enteredWithTerminator(t, {"X", "P", "T"});
    t.program.tables.entryTable[5] = recordOf(after);
    ASSERT_EQ(t.run([](Program& p) { alphabetize(p); }), Ending::Returned);
    EXPECT_EQ(testing::oacsOf(t.program.tables.sortedTable, t.program.tables.recordCount),
              (std::vector<std::string>{"P", "T", "X"}))
        << after;
    EXPECT_EQ(t.program.tables.entryTable[5], recordOf(after));
  }
}

TEST(Alphabetize, RecordsAlreadyInOrderAreNoChange) {
  TestProgram t;
  testing::putRecords(t.program, {recordOf("A"), recordOf("B")});
  t.program.tables.entryTable[3].oac = "ZZZ";
  t.program.tables.recordCount = 3;
  ASSERT_EQ(t.run([](Program& p) { alphabetize(p); }), Ending::Returned);
  EXPECT_EQ(t.program.tables.recordCount, 2);
  EXPECT_EQ(t.program.tables.sortedTable[1], recordOf("A"));
  EXPECT_FALSE(t.program.unsavedChanges);
}

TEST(Alphabetize, ThreeRecordsTypedInASessionAreSavedInOacOrder) {
  TestProgram t;
  // The gross miles tell the order typed.
  const std::string keys =
      "1" + typedRecord("X", "1") + typedRecord("P", "2") + typedRecord("T", "3") + "ZZZ\r";
  ASSERT_EQ(testing::visitThenSave(t, "", keys), Ending::NormalEnd);
  EXPECT_EQ(t.folder.read(testing::kVisitFile),
            testing::readFixture("x_p_t_typed_saved_as_p_t_x.oac"));
}

struct SavedOrderCase {
  std::vector<std::string> loaded;  // from the data file
  std::vector<std::string> typed;   // then through menu choice "1"
  std::vector<std::string> saved;
};

// Every record carries its place among the loaded and then the typed ones in
// its gross miles; records of one OAC are expected in that order.
std::string expectedSave(const SavedOrderCase& c) {
  std::vector<std::string> entered = c.loaded;
  entered.insert(entered.end(), c.typed.begin(), c.typed.end());
  std::vector<bool> used(entered.size());
  std::string lines;
  for (const std::string& oac : c.saved) {
    std::size_t i = 0;
    while (i < entered.size() && (used[i] || entered[i] != oac)) ++i;
    if (i == entered.size()) return "no record " + oac + " to save";
    used[i] = true;
    lines += savedLinesOf(oac, std::to_string(i + 1));
  }
  return testing::savedFileOf(lines);
}

TEST(Alphabetize, EveryRecordIsSavedOnceInCodeOrder) {
  const SavedOrderCase cases[] = {
      {{}, {"A9", "A10"}, {"A10", "A9"}},
      {{"A9"}, {"A10"}, {"A10", "A9"}},
      {{"ABC"}, {"AB", "A B"}, {"A B", "AB", "ABC"}},
      {{"abc", "M"}, {"zzz", "B", "a"}, {"B", "M", "a", "abc", "zzz"}},
      {{"b", "A", "a", "B"}, {}, {"A", "B", "a", "b"}},
      // A data file can hold an OAC twice, and ZZZ itself.
      {{"DUP", "B", "DUP", "ZZZ", "DUP"}, {"A"}, {"A", "B", "DUP", "DUP", "DUP", "ZZZ"}},
      {{"ZZZA", "[", "ZZZ", "ZZ"}, {"Z"}, {"Z", "ZZ", "ZZZ", "ZZZA", "["}},
  };
  for (const SavedOrderCase& c : cases) {
    std::string file;
    for (std::size_t i = 0; i < c.loaded.size(); ++i)
      file += savedLinesOf(c.loaded[i], std::to_string(i + 1));
    std::string keys = "1";
    for (std::size_t i = 0; i < c.typed.size(); ++i)
      keys += typedRecord(c.typed[i], std::to_string(c.loaded.size() + i + 1));
    TestProgram t;
    ASSERT_EQ(testing::visitThenSave(t, testing::savedFileOf(file), keys + "ZZZ\r"),
              Ending::NormalEnd)
        << ::testing::PrintToString(c.saved);
    EXPECT_EQ(t.folder.read(testing::kVisitFile), expectedSave(c))
        << ::testing::PrintToString(c.saved);
  }
}

}  // namespace
}  // namespace oac
