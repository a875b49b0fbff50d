// The edit screen of a duplicate OAC: its columns, its field keys, the way
// back to the entry, and the save after the entry has ended.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "commands/edit_duplicate.h"
#include "host/key_codes.h"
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
using testing::savedFileOf;
using testing::savedLinesOf;

// Rows 1 and 2 hold P and Q; the entry has opened row 3 for the OAC typed.
void openedForQ(TestProgram& t) {
  testing::putRecords(t.program, {recordOf("P", 1, 0), recordOf("Q", 12.5, -3)});
  // The count already includes the opened row, of which only the OAC is filled in. Leaving the
  // edit screen has to bring it back to 2.
  t.program.tables.recordCount = 3;
  t.program.tables.entryTable[3].oac = "Q";
}

// Edits row 2, the record that already holds Q, not the opened row 3. Ending::KeysRanOut means the
// command was still waiting for input, which lets a test look at the screen as it stood;
// Ending::Returned means a key ended the editing.
Ending editQ(TestProgram& t) {
  return t.run([](Program& p) { editDuplicate(p, 2); });
}

TEST(EditDuplicate, TheScreenShowsTheRecordInZonesAndTheFieldKeys) {
  TestProgram t;
  openedForQ(t);
  ASSERT_EQ(editQ(t), Ending::KeysRanOut);
  auto expected = testing::linesOf(testing::readFixture("edit_duplicate_q.screen"));
  // Pads the fixture's lines with empty ones, so that blank screen rows compare equal.
  expected.resize(24);
  EXPECT_EQ(t.topRows(24), expected);
  EXPECT_EQ(t.console.screen().row(), 24);
}

TEST(EditDuplicate, ALeftValueReachingColumnThirtyFiveMovesTheRightLabelDown) {
  TestProgram t;
  openedForQ(t);
  Record& q = t.program.tables.entryTable[2];
  // Values start in column 15, after a label zone of 14, and the right-hand labels start in column
  // 35. Twenty characters end at 14 + 20 = 34 and leave the label its place; one more takes column
  // 35, and the label moves to the next line.
  q.county = std::string(20, 'C');    // ends in column 34
  q.foldType = std::string(21, 'F');  // ends in column 35
  ASSERT_EQ(editQ(t), Ending::KeysRanOut);
  // One line more than usual: the screen has scrolled the "OAC" line away.
  const auto rows = t.topRows(24);
  EXPECT_EQ(rows[0], "COUNTY        " + std::string(20, 'C') + "STATE   Q-ST");
  EXPECT_EQ(rows[4], "FOLD/TYPE     " + std::string(21, 'F'));
  EXPECT_EQ(rows[5], std::string(34, ' ') + "YEAR SHOT             Q-YS");
  EXPECT_EQ(rows[6], "WATTI BASE    Q-WB");
  EXPECT_EQ(rows[22], "R = RETURN");
}

TEST(EditDuplicate, ACountyOfTwentyOneCharactersSendsStateToTheNextLine) {
  TestProgram t;
  openedForQ(t);
  Record& q = t.program.tables.entryTable[2];
  // The lengths are swapped against the test before: now the county pair splits and the fold pair
  // stays on one line. FOLD/TYPE is therefore at index 5 here and at index 4 there, because the
  // extra line comes above it.
  q.county = std::string(21, 'C');
  q.foldType = std::string(20, 'F');
  ASSERT_EQ(editQ(t), Ending::KeysRanOut);
  const auto rows = t.topRows(24);
  EXPECT_EQ(rows[0], "COUNTY        " + std::string(21, 'C'));
  EXPECT_EQ(rows[1], std::string(34, ' ') + "STATE   Q-ST");
  EXPECT_EQ(rows[2], "BASIN         Q-BA");
  EXPECT_EQ(rows[5], "FOLD/TYPE     " + std::string(20, 'F') + "YEAR SHOT             Q-YS");
}

TEST(EditDuplicate, AFieldKeyAsksBelowTheMenuAndTheScreenShowsTheNewValue) {
  TestProgram t;
  openedForQ(t);
  // "C" is the field key and "FIRST" the answer. Without a Return the answer is still being typed,
  // so the run stops at the question.
  t.keys.type("CFIRST");
  ASSERT_EQ(editQ(t), Ending::KeysRanOut);
  EXPECT_EQ(t.console.screen().rowText(24), "COUNTY? FIRST");

  // A new program is needed, as the first run ended inside the question.
  TestProgram u;
  openedForQ(u);
  u.keys.type("CFIRST\r");
  ASSERT_EQ(editQ(u), Ending::KeysRanOut);
  EXPECT_EQ(u.console.screen().rowText(2), "COUNTY        FIRST               STATE   Q-ST");
  // The change is marked once the answer is accepted. The run ends here without the key that
  // leaves the edit screen.
  EXPECT_TRUE(u.program.unsavedChanges);
}

TEST(EditDuplicate, EveryFieldKeyEditsItsFieldAndTheSecondAnswerStays) {
  TestProgram t;
  openedForQ(t);
  // A capital picks the field, and the text up to the Return is its answer: "Ss" is the key S and
  // the answer "s". The final R needs no Return.
  t.keys.type("CFIRST\rCSECOND\rSs\rBb\rPp\rOo\rFf\rYy\rWw\rTt\rG7.5\rN-1\rR");
  ASSERT_EQ(editQ(t), Ending::Returned);
  // The lines below replace every field but the OAC, so a field key that stored into the wrong
  // field would show up in the comparison.
  Record expected = recordOf("Q");
  expected.county = "SECOND";
  expected.state = "s";
  expected.basin = "b";
  expected.prospect = "p";
  expected.owner = "o";
  expected.foldType = "f";
  expected.yearShot = "y";
  expected.wattiBase = "w";
  expected.tubeFile = "t";
  expected.grossMiles = Single::nearest(7.5);
  expected.netMiles = Single::nearest(-1);
  const RecordTables& tables = t.program.tables;
  EXPECT_EQ(tables.entryTable[2], expected);
  EXPECT_EQ(tables.sortedTable[2], expected);
  EXPECT_EQ(tables.recordCount, 2);
}

TEST(EditDuplicate, AnyOtherKeyReturnsWithPleaseWaitAndGivesTheRowBack) {
  // The lower-case "c" and "n" are here because field keys count only as capitals: "C" would ask
  // for the county, "c" leaves the screen.
  const std::vector<std::string> keys{"R", "c", "n", "1", "\r", host::scanKey(host::ScanCode::kF1)};
  for (const std::string& key : keys) {
    TestProgram t;
    openedForQ(t);
    t.keys.press(key);
    ASSERT_EQ(editQ(t), Ending::Returned);
    EXPECT_EQ(t.program.tables.recordCount, 2);
    EXPECT_EQ(t.program.tables.entryTable[2], recordOf("Q", 12.5, -3));
    EXPECT_FALSE(t.program.unsavedChanges);
    // The edit screen has been cleared: nothing but the first row holds text.
    auto expected = std::vector<std::string>(Screen::kRows);
    expected[0] = "PLEASE WAIT";
    EXPECT_EQ(t.screenRows(), expected);
  }
}

TEST(EditDuplicate, TheCountyIsCopiedBeforePleaseWaitAndTheOtherFieldsAfter) {
  TestProgram t;
  openedForQ(t);
  // Makes the sorted row differ from the entry row in its texts, so that each field shows whether
  // it has been copied yet.
  t.program.tables.sortedTable[2] = recordOf("STALE");
  testing::FirstLineLog log;
  t.console.screen().reportProgressTo(&log);
  // Stays empty if the line does not appear, which a default record could not tell apart from a
  // real one.
  std::optional<Record> atWait;
  int countAtWait = 0;
  // The callback runs while the command is still at work, so it catches the tables halfway through
  // the copying.
  log.onLine = [&](const std::string& line) {
    if (line != "PLEASE WAIT") return;
    atWait = t.program.tables.sortedTable[2];
    countAtWait = t.program.tables.recordCount;
  };
  t.keys.type("R");
  ASSERT_EQ(editQ(t), Ending::Returned);
  ASSERT_TRUE(atWait.has_value());
  // At that moment only the county has come over from the entry row; the rest is still the old
  // record.
  Record expected = recordOf("STALE");
  expected.county = "Q-CO";
  EXPECT_EQ(*atWait, expected);
  EXPECT_EQ(log.count("PLEASE WAIT"), 1);
  EXPECT_EQ(countAtWait, 3);  // the row is given back last
  EXPECT_EQ(t.program.tables.recordCount, 2);
}

TEST(EditDuplicate, TheSortedRowGetsEveryFieldButTheOac) {
  TestProgram t;
  openedForQ(t);
  // A row added in this visit: its sorted row still holds something else.
  t.program.tables.sortedTable[2] = recordOf("STALE");
  t.keys.type("R");
  ASSERT_EQ(editQ(t), Ending::Returned);
  Record expected = recordOf("Q", 12.5, -3);
  // The OAC is not among the fields copied, so the sorted row keeps its own even when it differs
  // from the entry row's.
  expected.oac = "STALE";
  EXPECT_EQ(t.program.tables.sortedTable[2], expected);
}

TEST(EditDuplicate, RefusedEntriesKeepTheFieldUntilALineIsAccepted) {
  TestProgram t;
  openedForQ(t);
  // Three answers to one question: "X" is no number, and the other two overflow. 1.7014117E38 is
  // refused although it lies just below 2 to the 127th power, about 1.7014118E38.
  t.keys.type("GX\r1E40\r1.7014117E38\r");
  ASSERT_EQ(editQ(t), Ending::KeysRanOut);
  EXPECT_EQ(t.program.tables.entryTable[2].grossMiles, Single::nearest(12.5));
  auto rows = t.topRows(24);
  // The last four rows cover the third answer only. The open question at the end shows that the
  // field is asked again without its key being pressed again.
  EXPECT_EQ(std::vector<std::string>(rows.end() - 4, rows.end()),
            (std::vector<std::string>{"GROSS MILES? 1.7014117E38", "Overflow", "?Redo from start",
                                      "GROSS MILES?"}));
}

TEST(EditDuplicate, ATextThatWouldNotSurviveASaveIsTypedAgain) {
  TestProgram t;
  openedForQ(t);
  // The key C, then the answer A"B. A save puts texts between double quotes, so a quote inside one
  // would end the item early when the file is loaded.
  t.keys.type("CA\"B\r");
  ASSERT_EQ(editQ(t), Ending::KeysRanOut);
  EXPECT_EQ(t.program.tables.entryTable[2].county, "Q-CO");
  auto rows = t.topRows(24);
  EXPECT_EQ(std::vector<std::string>(rows.end() - 3, rows.end()),
            (std::vector<std::string>{"COUNTY? A\"B", "?Redo from start", "COUNTY?"}));
}

// One visit: the file loaded, the keys typed, the file expected after the save, and a label for
// the failure message. In the keys, R acts at once, so what follows it is the next OAC: "RQ\r"
// leaves the edit screen and opens Q again, and "RZZZ\r" leaves it and ends the entry.
struct EditSessionCase {
  std::string file;
  std::string keys;  // after menu choice "1", up to and with "ZZZ"
  std::string saved;
  const char* what;
};

// The same two records as in openedForQ, in the form a save writes them.
const std::string kPAndQ = savedLinesOf("P", "1", "0") + savedLinesOf("Q", "12.5", "-3");

TEST(EditDuplicate, TheSaveAfterTheEntryHoldsTheEditedRecord) {
  // In the last case the duplicate is a record typed moments before: NEW is entered with 1 and 1,
  // then typed again, which opens it for editing. G99 changes the gross miles only, so 99,1 is
  // saved.
  const EditSessionCase cases[] = {
      {savedFileOf(kPAndQ), "Q\rCFIRST\rCSECOND\rOo\rYy\rG7.5\rN-1\rRZZZ\r",
       testing::readFixture("q_edited_in_several_fields_county_twice.oac"),
       "several fields, the county twice"},
      {savedFileOf(kPAndQ), "Q\rCONE\rRQ\rCTWO\rRZZZ\r",
       savedFileOf(savedLinesOf("P", "1", "0") +
                   "\"Q\",\"TWO\",\"Q-ST\",\"Q-BA\"\r\n\"Q-PR\",\"Q-OW\",12.5,-3\r\n"
                   "\"Q-FT\",\"Q-YS\",\"Q-WB\",\"Q-TF\"\r\n"),
       "the same record opened twice"},
      {savedFileOf(kPAndQ), "Q\rCA\"B\rGOOD\rGX\r1E40\r12\rRZZZ\r",
       savedFileOf(savedLinesOf("P", "1", "0") +
                   "\"Q\",\"GOOD\",\"Q-ST\",\"Q-BA\"\r\n\"Q-PR\",\"Q-OW\",12,-3\r\n"
                   "\"Q-FT\",\"Q-YS\",\"Q-WB\",\"Q-TF\"\r\n"),
       "refused answers, then accepted ones"},
      {savedFileOf(kPAndQ), "Q\rRZZZ\r", savedFileOf(kPAndQ), "opened and left without an edit"},
      // A lower-case key ends the editing like "R".
      {savedFileOf(savedLinesOf("M")),
       testing::typedRecord("NEW", "1", "1") + "NEW\rG99\rYy\rcZZZ\r",
       savedFileOf(savedLinesOf("M") +
                   "\"NEW\",\"NEW-CO\",\"NEW-ST\",\"NEW-BA\"\r\n\"NEW-PR\",\"NEW-OW\",99,1\r\n"
                   "\"NEW-FT\",\"y\",\"NEW-WB\",\"NEW-TF\"\r\n"),
       "a record typed earlier in the same entry"},
  };
  for (const EditSessionCase& c : cases) {
    TestProgram t;
    ASSERT_EQ(testing::visitThenSave(t, c.file, "1" + c.keys), Ending::NormalEnd) << c.what;
    // The whole file is compared, so an opened row that was not given back would show as an extra
    // record.
    EXPECT_EQ(t.folder.read(testing::kVisitFile), c.saved) << c.what;
  }
}

}  // namespace
}  // namespace oac
