// The entry of new records: the pass screen, the duplicate scan, the capacity
// of the tables, the texts and numbers refused at entry, and the save after.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/add_records.h"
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


// Runs the entry on the scripted keys and tells how it stopped: Returned when addRecords came
// back, KeysRanOut when it asked for a key that was not scripted. Many tests leave the script
// short on purpose, so that the entry stops at a prompt and its screen and tables can be looked at
// half way.
Ending add(TestProgram& t) {
  return t.run([](Program& p) { addRecords(p); });
}

// B is typed before A, so the rows must change places at the end: A with 3 and 1 lands in row 1, B
// with 12.5 and 10 in row 2. The entry table is put in the same order.
TEST(AddRecords, TypedRecordsGoIntoOacOrderAndZZZEnds) {
  TestProgram t;
  t.keys.type(typedRecord("B", "12.5", "10")).type(typedRecord("A", "3", "1")).type("ZZZ\r");
  ASSERT_EQ(add(t), Ending::Returned);
  const RecordTables& tables = t.program.tables;
  EXPECT_EQ(tables.recordCount, 2);
  for (int row : {1, 2}) EXPECT_EQ(tables.entryTable[row], tables.sortedTable[row]);
  EXPECT_EQ(tables.sortedTable[1], recordOf("A", 3, 1));
  EXPECT_EQ(tables.sortedTable[2], recordOf("B", 12.5, 10));
  EXPECT_EQ(tables.entryTable[3].oac, "ZZZ");  // the terminator row, past the count
  EXPECT_TRUE(t.program.unsavedChanges);
  auto expected = std::vector<std::string>(Screen::kRows);
  expected[0] = std::string(19, ' ') + "PLEASE WAIT - I'M ALPHABETIZING";
  EXPECT_EQ(t.screenRows(), expected);
}

TEST(AddRecords, ThePassScreenHasTheHeaderAndElevenPrompts) {
  TestProgram t;
  t.program.fileName = "WELLS";
  std::string keys = typedRecord("A-1", "12.5", "10");
  keys.pop_back();  // the last line is typed but not yet accepted
  t.keys.type(keys);
  ASSERT_EQ(add(t), Ending::KeysRanOut);
  auto expected = testing::linesOf(testing::readFixture("add_records_pass_of_a1.screen"));
  expected.resize(15);
  EXPECT_EQ(t.topRows(15), expected);
}

TEST(AddRecords, HeaderShowsTheRowBeingTypedAndTheFileNameInColumnFifty) {
  struct Case {
    int before;
    const char* start;
  };
  // The row being typed is one past the records already there, so 11 before gives N= 12. The
  // number pushes the rest of the text to the right, which is why the blanks up to column 50 are
  // counted from each start's own length.
  for (const Case c : {Case{0, "N= 1  OF 300 MAX "}, Case{11, "N= 12  OF 300 MAX "},
                       Case{122, "N= 123  OF 300 MAX "}}) {
    TestProgram t;
    t.program.fileName = "WELLS";
    std::vector<Record> records;
    for (int i = 1; i <= c.before; ++i) records.push_back(recordOf("R" + std::to_string(1000 + i)));
    testing::putRecords(t.program, records);
    ASSERT_EQ(add(t), Ending::KeysRanOut);
    const std::string row = testing::rowCells(t.console.screen(), 1);
    EXPECT_EQ(row.substr(0, std::string(c.start).size()), c.start);
    // The name and 26 blanks make 31 cells, columns 50 to 80.
    EXPECT_EQ(row.substr(49), "WELLS" + std::string(26, ' '));
    EXPECT_EQ(row.substr(std::string(c.start).size(), 49 - std::string(c.start).size()),
              std::string(49 - std::string(c.start).size(), ' '));
  }
}

TEST(AddRecords, AFileNameLongerThanThirtyOneColumnsBeginsOnTheNextLine) {
  struct Case {
    std::size_t length;
    std::vector<std::string> rows;  // rows 1 to 4
  };
  const std::string header = "N= 1  OF 300 MAX";
  // The header's 16 characters and 33 blanks reach column 49, which leaves 31 columns for the
  // name. With 31 it ends exactly in column 80; with 32 the whole name moves to row 2 instead of
  // being split.
  const Case cases[] = {
      // Up to column 80: the automatic line end and the statement's own leave an empty line.
      {31, {header + std::string(33, ' ') + std::string(31, 'F'), "", "", "OAC (ZZZ TO END) ?"}},
      {32, {header, std::string(32, 'F'), "", "OAC (ZZZ TO END) ?"}},
      {0, {header, "", "OAC (ZZZ TO END) ?", ""}},
  };
  for (const Case& c : cases) {
    TestProgram t;
    t.program.fileName = std::string(c.length, 'F');
    ASSERT_EQ(add(t), Ending::KeysRanOut);
    EXPECT_EQ(t.topRows(4), c.rows) << c.length;
  }
}

TEST(AddRecords, AnExistingOacOpensItsRowForEditing) {
  TestProgram t;
  testing::putRecords(t.program, {recordOf("P"), recordOf("Q")});
  t.keys.type("Q\r");
  ASSERT_EQ(add(t), Ending::KeysRanOut);
  EXPECT_EQ(t.console.screen().rowText(1), "OAC           Q");
  EXPECT_EQ(t.console.screen().rowText(2), "COUNTY        Q-CO                STATE   Q-ST");
  EXPECT_EQ(t.console.screen().rowText(11), "DUPLICATE OAC - EDIT BY:");
}

// R leaves the edit screen. The row opened for the second Q is not used up, so the next pass is
// again for row 3; otherwise N would go on to 4 and Q would stand in the table twice.
TEST(AddRecords, AfterTheEditTheNextPassShowsTheSameN) {
  TestProgram u;
  testing::putRecords(u.program, {recordOf("P"), recordOf("Q")});
  u.keys.type("Q\rR");
  ASSERT_EQ(add(u), Ending::KeysRanOut);
  EXPECT_EQ(u.console.screen().rowText(1).substr(0, 18), "N= 3  OF 300 MAX");
  EXPECT_EQ(u.console.screen().rowText(3), "OAC (ZZZ TO END) ?");
  // During a pass the count includes the row being typed: two records and the open one.
  EXPECT_EQ(u.program.tables.recordCount, 3);
  EXPECT_EQ(u.program.tables.entryTable[3].oac, "Q");  // given back; the next pass overwrites it
}

// The duplicate scan must also cover rows typed since the entry began. NEW goes into row 2 with 1
// gross mile, the second NEW opens that row, G99 sets its gross miles to 99 and R goes back to the
// next pass.
TEST(AddRecords, AnOacTypedEarlierInTheSameVisitIsFoundAndEdited) {
  TestProgram t;
  testing::putRecords(t.program, {recordOf("M")});
  t.keys.type(typedRecord("NEW", "1", "1")).type("NEW\r").type("G99\rR").type("ZZZ\r");
  ASSERT_EQ(add(t), Ending::Returned);
  const RecordTables& tables = t.program.tables;
  EXPECT_EQ(tables.recordCount, 2);
  EXPECT_EQ(testing::oacsOf(tables.sortedTable, 2), (std::vector<std::string>{"M", "NEW"}));
  // Alphabetizing takes its records from the entry table, so the edit has to reach that table;
  // otherwise the sort would bring back the 1 typed first.
  EXPECT_EQ(tables.sortedTable[2].grossMiles, Single::nearest(99));
  EXPECT_EQ(tables.entryTable[2], tables.sortedTable[2]);
}

// An empty OAC is a value like any other and does not end the entry. Row 0 and the unused rows
// hold empty OACs too, so the scan may look only at rows already entered; else the first empty OAC
// would already count as a duplicate.
TEST(AddRecords, AnEmptyOacTypedTwiceFindsTheFirst) {
  TestProgram t;
  testing::putRecords(t.program, {recordOf("M")});
  t.keys.type(typedRecord("")).type("\r");
  ASSERT_EQ(add(t), Ending::KeysRanOut);
  EXPECT_EQ(t.console.screen().rowText(1), "OAC");
  EXPECT_EQ(t.console.screen().rowText(2).substr(0, 17), "COUNTY        -CO");
  EXPECT_EQ(t.console.screen().rowText(11), "DUPLICATE OAC - EDIT BY:");
}

TEST(AddRecords, EmptyOacTwiceLeavesOneRecord) {
  TestProgram t;
  testing::putRecords(t.program, {recordOf("M")});
  t.keys.type(typedRecord("")).type("\rR").type("ZZZ\r");
  ASSERT_EQ(add(t), Ending::Returned);
  EXPECT_EQ(t.program.tables.recordCount, 2);
  EXPECT_EQ(testing::oacsOf(t.program.tables.sortedTable, 2), (std::vector<std::string>{"", "M"}));
}

TEST(AddRecords, OnlyTheExactCapitalsZZZEndTheEntry) {
  // "abc" beside the stored "ABC" shows that the duplicate scan, too, tells small letters from
  // capitals.
  for (const char* oac : {"zzz", "ZZZZ", "ZZ", "abc"}) {
    TestProgram t;
    testing::putRecords(t.program, {recordOf("ABC")});
    t.keys.type(oac).type("\r");
    ASSERT_EQ(add(t), Ending::KeysRanOut) << oac;
    EXPECT_EQ(t.console.screen().rowText(4), "COUNTY ?") << oac;  // a new record, no edit screen
  }
  TestProgram t;
  testing::putRecords(t.program, {recordOf("ABC")});
  // Blanks around the typed ZZZ do not count. No record was entered, so the count is 1 again and
  // nothing is marked as unsaved.
  t.keys.type("  ZZZ  \r");
  ASSERT_EQ(add(t), Ending::Returned);
  EXPECT_EQ(t.program.tables.recordCount, 1);
  EXPECT_FALSE(t.program.unsavedChanges);
}

// Fills every row with R1001 to R1200. The numbers all have four digits, so text order is row
// order and alphabetizing leaves each record where it is; row i is element i - 1.
std::vector<Record> fullTable() {
  std::vector<Record> records;
  for (int i = 1; i <= kTableRows; ++i) records.push_back(recordOf("R" + std::to_string(1000 + i)));
  return records;
}

// The refusal repeats the OAC prompt on the same screen and COUNTY is not asked. The header's 201
// is one past the last row of the tables.
TEST(AddRecords, ANewOacIsRefusedWhenAllRowsAreTaken) {
  TestProgram t;
  const auto records = fullTable();
  testing::putRecords(t.program, records);
  t.keys.type("NEW\r");
  ASSERT_EQ(add(t), Ending::KeysRanOut);
  EXPECT_EQ(t.topRows(6), (std::vector<std::string>{
                              "N= 201  OF 300 MAX",
                              "",
                              "OAC (ZZZ TO END) ? NEW",
                              "TABLE FULL - 200 RECORDS MAX",
                              "OAC (ZZZ TO END) ?",
                              "",
                          }));
}

// With 200 records ZZZ would belong in row 201, which the tables do not have, so the entry must
// end without storing a terminator there. The refusals stand before and after an edit to show that
// the entry goes on normally after each.
TEST(AddRecords, AFullTableStillEditsAndEndsWithoutTouchingRowsPastIt) {
  TestProgram t;
  const auto records = fullTable();
  testing::putRecords(t.program, records);
  t.keys.type("NEW\r")
      .type("R1005\rCEDITED\rR")  // an existing OAC is still edited
      .type("NEW2\r")
      .type("ZZZ\r");
  ASSERT_EQ(add(t), Ending::Returned);
  const RecordTables& tables = t.program.tables;
  EXPECT_EQ(tables.recordCount, kTableRows);
  for (int row = 1; row <= kTableRows; ++row) {
    Record expected = records[static_cast<std::size_t>(row - 1)];
    if (row == 5) expected.county = "EDITED";
    EXPECT_EQ(tables.entryTable[row], expected) << row;
    EXPECT_EQ(tables.sortedTable[row], expected) << row;
  }
  // Row 0 of every table lies next to the row past the end of the one before.
  EXPECT_EQ(tables.entryTable[0], Record{});
  EXPECT_EQ(tables.sortedTable[0], Record{});
  EXPECT_EQ(tables.resultTable[0], Record{});
  EXPECT_EQ(tables.hitCount, 0);
}

// R1001 to R1199 leave one row free. LAST takes row 200 and sorts before every R, so it ends in
// row 1 and pushes R1199 down to row 200; the sort has to work with no row to spare.
TEST(AddRecords, TheTwoHundredthRowIsStillTaken) {
  TestProgram t;
  auto records = fullTable();
  records.pop_back();
  testing::putRecords(t.program, records);
  t.keys.type(typedRecord("LAST")).type("MORE\r").type("ZZZ\r");
  ASSERT_EQ(add(t), Ending::Returned);
  EXPECT_EQ(t.program.tables.recordCount, kTableRows);
  EXPECT_EQ(t.program.tables.sortedTable[kTableRows], recordOf("R1199"));
  EXPECT_EQ(t.program.tables.sortedTable[1], recordOf("LAST"));
  EXPECT_EQ(t.program.tables.sortedTable[0], Record{});
}

struct RefusedCase {
  std::string bad;
  const char* what;
};

TEST(AddRecords, TextsThatWouldNotSurviveASaveAreTypedAgain) {
  // Each text is typed at the COUNTY prompt, after the OAC A. "A\x1A" "B" is written as two
  // literals because B is a hex digit: in one literal the escape would run on as \x1AB.
  const RefusedCase cases[] = {
      {"A\"B", "a double quote"},
      {"\"A\"\"", "a quote after a quoted text"},
      {"A\x1A" "B", "the end-of-file byte"},
      {std::string(254, 'X'), "254 characters"},
  };
  for (const RefusedCase& c : cases) {
    TestProgram t;
    t.keys.type("A\r").type(c.bad).type("\rGOOD\r");
    ASSERT_EQ(add(t), Ending::KeysRanOut) << c.what;
    EXPECT_EQ(t.program.tables.entryTable[1].county, "GOOD") << c.what;
    const auto rows = t.screenRows();
    int redo = 0;
    for (const auto& row : rows) redo += row == "?Redo from start";
    EXPECT_EQ(redo, 1) << c.what;
  }
}

// One character less than the refused 254. With the quotes that the data file puts around a text,
// 253 characters make 255.
TEST(AddRecords, TheLongestStorableTextIsTaken) {
  TestProgram t;
  t.keys.type("A\r").type(std::string(253, 'X')).type("\r");
  ASSERT_EQ(add(t), Ending::KeysRanOut);
  EXPECT_EQ(t.program.tables.entryTable[1].county, std::string(253, 'X'));
}

TEST(AddRecords, AnOacWithAQuoteIsTypedAgain) {
  TestProgram t;
  t.keys.type("A\"B\rAB\r");
  ASSERT_EQ(add(t), Ending::KeysRanOut);
  EXPECT_EQ(t.topRows(6), (std::vector<std::string>{
                              "N= 1  OF 300 MAX",
                              "",
                              "OAC (ZZZ TO END) ? A\"B",
                              "?Redo from start",
                              "OAC (ZZZ TO END) ? AB",
                              "COUNTY ?",
                          }));
}

TEST(AddRecords, ANumberWhoseSavedTextOverflowsIsTypedAgain) {
  TestProgram t;
  std::string keys = typedRecord("A");
  keys.resize(keys.size() - 4);  // up to the GROSS MILES prompt
  // Numbers are saved with seven digits: 1.7014117E38 would be written as 1.701412E+38, which is
  // more than a Single can hold, so the saved file could not be read back. 1.7E38 keeps its value
  // in the file and is taken.
  t.keys.type(keys).type("1.7014117E38\r1.7E38\r");
  ASSERT_EQ(add(t), Ending::KeysRanOut);
  const auto rows = t.screenRows();
  // Index 12 is row 13: the header, an empty row, the OAC and the nine texts come first.
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 12, rows.begin() + 17),
            (std::vector<std::string>{
                "GROSS MILES ? 1.7014117E38",
                "Overflow",
                "?Redo from start",
                "GROSS MILES ? 1.7E38",
                "NET MILES ?",
            }));
  EXPECT_EQ(t.program.tables.entryTable[1].grossMiles, Single::nearest(1.7e38));
}

TEST(AddRecords, TheRecordsTypedAreSavedInOrder) {
  TestProgram t;
  // The typed Z and B fall on either side of the loaded M. 12345678 is saved rounded to seven
  // digits as 1.234568E+07, and .5 keeps no leading zero.
  const std::string keys =
      "1" + typedRecord("Z", "-3", ".5") + typedRecord("B", "12345678", "0") + "ZZZ\r";
  ASSERT_EQ(testing::visitThenSave(t, testing::savedFileOf(savedLinesOf("M", "2", "1")), keys),
            Ending::NormalEnd);
  EXPECT_EQ(t.folder.read(testing::kVisitFile),
            testing::savedFileOf(savedLinesOf("B", "1.234568E+07", "0") +
                                 savedLinesOf("M", "2", "1") + savedLinesOf("Z", "-3", ".5")));
}

// W-100 .. W-299 are in OAC order already, so the file that holds them is also
// what a save after alphabetizing writes.
struct CapacityCase {
  int loaded;
  std::string keys;  // after menu choice "1"
  std::string saved;
  const char* what;
};

TEST(AddRecords, TheRefusalAtRowTwoHundredAndOneSavesExactlyTheTwoHundredRecords) {
  std::string edited = testing::numberedLines(200, 100);
  // The quotes make the search match the whole county field of W-150. The text has to be there:
  // with a position of npos, replace throws.
  const std::string county = "\"COUNTY 150\"";
  edited.replace(edited.find(county), county.size(), "\"EDITED\"");
  const CapacityCase cases[] = {
      {200, "NEW\rZZZ\r", testing::numberedFile(200, 100), "a new OAC on a full table"},
      {199, typedRecord("W-299", "1", "2") + "MORE\rZZZ\r",
       testing::savedFileOf(testing::numberedLines(199, 100) + savedLinesOf("W-299", "1", "2")),
       "the 200th row typed, the next one refused"},
      {200, "NEW\rW-150\rCEDITED\rRNEW2\rZZZ\r", testing::savedFileOf(edited),
       "an existing OAC still edited on a full table"},
  };
  for (const CapacityCase& c : cases) {
    TestProgram t;
    ASSERT_EQ(testing::visitThenSave(t, testing::numberedFile(c.loaded, 100), "1" + c.keys),
              Ending::NormalEnd)
        << c.what;
    EXPECT_EQ(t.folder.read(testing::kVisitFile), c.saved) << c.what;
  }
}

struct RefusedAnswerCase {
  std::size_t prompt;  // 0 the OAC, 1 to 9 the texts, 10 and 11 the miles
  std::vector<std::string> refused;
  const char* accepted;  // when not the usual answer
  const char* savedGross;
  const char* savedNet;
};

TEST(AddRecords, AfterRefusedAnswersTheSaveHoldsTheAcceptedOnes) {
  const RefusedAnswerCase cases[] = {
      {0, {"A\"B"}, nullptr, "0", "0"},
      {1, {"A\"B", "\"A\"\""}, nullptr, "0", "0"},
      {5, {"A\x1A" "B"}, nullptr, "0", "0"},
      {9, {std::string(254, 'X')}, nullptr, "0", "0"},
      {10, {"1.7014117E38", "X"}, "1.7E38", "1.7E+38", "0"},
      {11, {"1E40", "1,2"}, "-.5", "0", "-.5"},
  };
  for (const RefusedAnswerCase& c : cases) {
    std::vector<std::string> answers = testing::entryAnswersOf("A");
    // The accepted answer is put in before the refused ones are inserted, while c.prompt still
    // points at the usual answer. For prompt 10 the keys then run 1.7014117E38, X, 1.7E38 and the
    // net miles, so every refusal must bring back the same prompt or all later answers would
    // shift.
    if (c.accepted) answers[c.prompt] = c.accepted;
    answers.insert(answers.begin() + static_cast<std::ptrdiff_t>(c.prompt), c.refused.begin(),
                   c.refused.end());
    TestProgram t;
    ASSERT_EQ(testing::visitThenSave(t, "", "1" + testing::keysOfLines(answers) + "ZZZ\r"),
              Ending::NormalEnd)
        << c.refused.front();
    EXPECT_EQ(t.folder.read(testing::kVisitFile),
              testing::savedFileOf(savedLinesOf("A", c.savedGross, c.savedNet)))
        << c.refused.front();
  }
}

}  // namespace
}  // namespace oac
