// Searching the sorted table on one field and listing the hits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/search_records.h"
#include "host/key_codes.h"
#include "tests/support/fixture.h"
#include "tests/support/records.h"
#include "tests/support/screen_lines.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

using testing::Ending;
using testing::TestProgram;
using testing::recordA100;

// Runs one search on the keys already queued in t, so a test must type its keys before calling
// this.
Ending search(TestProgram& t) {
  return t.run([](Program& p) { searchRecords(p); });
}

// Five records; the fields that several of them share are set below.
std::vector<Record> sampleTable() {
  // The two numbers are the gross and the proprietary miles; the totals expected further down are
  // sums of them.
  std::vector<Record> records{testing::recordOf("A1", 10, 4), testing::recordOf("B2", 20, 5),
                              testing::recordOf("C3", 30, 6), testing::recordOf("D4", 40, 7),
                              testing::recordOf("E5", 50, 8)};
  // These indices count from 0, unlike the rows of the record tables: 0, 2 and 4 are A1, C3 and
  // E5.
  for (int i : {0, 2, 4}) records[i].county = "LINCOLN";
  for (int i : {1, 2}) records[i].state = "NM";
  for (int i : {3}) records[i].basin = "";
  for (int i : {0, 1, 3, 4}) records[i].prospect = "NORTH";
  // The fifth record loses its OAC, so an empty string in a list of expected hits stands for this
  // record.
  records[4].oac = "";
  return records;
}

// The first key picks the field and the text up to the carriage return is the value sought:
// "OB2\r" looks for B2 among the OACs. The hits are given as OACs in the order they should be
// found.
struct SearchCase {
  const char* keys;
  std::vector<std::string> hits;
};

const SearchCase kSearchCases[] = {
    {"OB2\r", {"B2"}},
    {"O\r", {""}},                                  // the empty OAC
    {"CLINCOLN\r", {"A1", "C3", ""}},
    {"Clincoln\r", {}},                             // case matters
    {"C  LINCOLN  \r", {"A1", "C3", ""}},           // blanks around it are dropped
    {"SNM\r", {"B2", "C3"}},
    {"B\r", {"D4"}},                                // the empty basin
    {"BC3-BA\r", {"C3"}},
    {"PNORTH\r", {"A1", "B2", "D4", ""}},
    {"PNORT\r", {}},                                // whole texts only
};

TEST(Search, FindsEveryRowWhoseFieldEqualsTheValueInRowOrder) {
  for (const SearchCase& c : kSearchCases) {
    TestProgram t;
    testing::putRecords(t.program, sampleTable());
    // The P after the case's own keys answers the question about the destination and sends the
    // listing to the printer.
    t.keys.type(c.keys).type("P");
    ASSERT_EQ(search(t), Ending::Returned) << c.keys;
    EXPECT_EQ(t.program.tables.hitCount, static_cast<int>(c.hits.size())) << c.keys;
    EXPECT_EQ(testing::oacsOf(t.program.tables.resultTable, t.program.tables.hitCount), c.hits)
        << c.keys;
    // The count is the last line on the paper, so it is compared with the tail of the bytes,
    // whatever was listed before it.
    const std::string count =
        "TOTAL = " + std::string(" ") + std::to_string(c.hits.size()) + "  OAC'S\r\n";
    EXPECT_EQ(t.printer.bytes.substr(t.printer.bytes.size() - count.size()), count) << c.keys;
  }
}

TEST(Search, EveryHitShowsPleaseWaitOnACleanedScreen) {
  for (const SearchCase& c : kSearchCases) {
    TestProgram t;
    testing::putRecords(t.program, sampleTable());
    testing::FirstLineLog log;
    t.console.screen().reportProgressTo(&log);
    // The hit count as each "PLEASE WAIT" is shown: raised before the copy.
    std::vector<int> countsAtWait;
    // The count is read while the search is still running; afterwards just its final value would
    // be left. A search without hits must leave the list empty.
    log.onLine = [&](const std::string& line) {
      if (line == "PLEASE WAIT") countsAtWait.push_back(t.program.tables.hitCount);
    };
    t.keys.type(c.keys).type("P");
    ASSERT_EQ(search(t), Ending::Returned) << c.keys;
    std::vector<int> expected;
    // Three hits give 1, 2, 3: the line is shown once per hit, with that hit already counted.
    for (std::size_t i = 1; i <= c.hits.size(); ++i) expected.push_back(static_cast<int>(i));
    EXPECT_EQ(countsAtWait, expected) << c.keys;
  }
}

TEST(Search, ResultRowsAreWholeCopiesAndTotalsCoverTheHitsOnly) {
  TestProgram t;
  testing::putRecords(t.program, sampleTable());
  t.keys.type("CLINCOLN\rP");
  ASSERT_EQ(search(t), Ending::Returned);
  // Both tables are indexed from 1 here: the second hit on LINCOLN is C3, the third record.
  EXPECT_EQ(t.program.tables.resultTable[2], t.program.tables.sortedTable[3]);
  const std::string& bytes = t.printer.bytes;
  // The hits are A1, C3 and the record without an OAC: 10 + 30 + 50 gross miles, 4 + 6 + 8
  // proprietary, and the difference of 72 non-proprietary.
  EXPECT_NE(bytes.find("TOTAL GROSS MILES =  90 \r\n"
                       "TOTAL PROPRIETARY MILES =  18 \r\n"
                       "TOTAL NON-PROPRIETARY MILES =  72 \r\n"
                       "\r\n"
                       "TOTAL =  3  OAC'S\r\n"),
            std::string::npos);
}

TEST(Search, KeysOtherThanTheFiveCapitalsLeadBackUntouched) {
  const std::vector<std::string> keys{"c", "o", "X", "1", "\r", host::scanKey(host::ScanCode::kUp)};
  for (const std::string& key : keys) {
    TestProgram t;
    testing::putRecords(t.program, sampleTable());
    // A count left from an earlier search must survive, which shows that the key is judged before
    // the count is reset.
    t.program.tables.hitCount = 4;
    t.keys.press(key);
    ASSERT_EQ(search(t), Ending::Returned);
    EXPECT_EQ(t.keys.remaining(), 0u);
    EXPECT_EQ(t.program.tables.hitCount, 4);
    // Index 7 is the eighth row, where a prompt such as "COUNTY ?" would stand.
    EXPECT_EQ(t.screenRows()[7], "");  // no prompt was written
  }
}

TEST(Search, SearchScreenStaysWhenNothingIsFoundAndThePaperGetsTheTotals) {
  TestProgram t;
  testing::putRecords(t.program, sampleTable());
  t.keys.type("CNOWHERE\rP");
  ASSERT_EQ(search(t), Ending::Returned);
  EXPECT_EQ(t.topRows(11), (std::vector<std::string>{
                               "SEARCH ON",
                               "              (O)AC",
                               "              (C)OUNTY",
                               "              (S)TATE",
                               "              (B)ASIN",
                               "              (P)ROSPECT",
                               "",
                               "COUNTY ? NOWHERE",
                               "PRINT ON (S)CREEN OR (P)RINTER",
                               "",
                               "",
                           }));
  // The cursor row counts from 1, so this is the last of the eleven rows compared above, two below
  // the destination question.
  EXPECT_EQ(t.console.screen().row(), 11);
  EXPECT_EQ(t.printer.bytes,
            "TOTAL GROSS MILES =  0 \r\n"
            "TOTAL PROPRIETARY MILES =  0 \r\n"
            "TOTAL NON-PROPRIETARY MILES =  0 \r\n"
            "\r\n"
            "TOTAL =  0  OAC'S\r\n");
}

TEST(Search, HitsOnPaperUseTheScreenLinesAndEndAtTheCount) {
  TestProgram t;
  testing::putRecords(t.program, {testing::recordOf("OTHER"), recordA100()});
  t.keys.type("SNM\rP");
  ASSERT_EQ(search(t), Ending::Returned);
  EXPECT_EQ(t.printer.bytes, testing::readFixture("one_hit_search_listing.prn"));
  // A single end is recorded, at the full length of the output, so nothing is printed after the
  // listing is closed.
  EXPECT_EQ(t.printer.listingEnds, std::vector<std::size_t>{t.printer.bytes.size()});
  // The screen keeps the last hit's "PLEASE WAIT" until the menu returns.
  auto expected = std::vector<std::string>(Screen::kRows);
  expected[0] = "PLEASE WAIT";
  EXPECT_EQ(t.screenRows(), expected);
}

TEST(Search, AnyDestinationKeyButCapitalPListsOnTheScreen) {
  for (const char* key : {"S", "p", "Q", " "}) {
    TestProgram t;
    testing::putRecords(t.program, {testing::recordOf("OTHER"), recordA100()});
    // The x must not end the wait at the foot of the listing, and the space must. With no keys
    // remaining, both have been read.
    t.keys.type("SNM\r").type(key).type("x ");
    ASSERT_EQ(search(t), Ending::Returned) << key;
    EXPECT_EQ(t.keys.remaining(), 0u);
    EXPECT_EQ(t.printer.bytes, "");
    auto expected = testing::linesOf(testing::readFixture("one_record_listing.screen"));
    // The fixture holds just the lines of the listing; the rows added here are empty and require
    // the rest of the screen to be blank.
    expected.resize(Screen::kRows);
    EXPECT_EQ(t.screenRows(), expected) << key;
  }
}

TEST(Search, FewerHitsThanBeforeLeaveStaleRowsUnshown) {
  TestProgram t;
  testing::putRecords(t.program, sampleTable());
  // This search has four hits: A1, B2, D4 and the record without an OAC. The next one has two,
  // which overwrite the first two result rows.
  t.keys.type("PNORTH\rP");
  ASSERT_EQ(search(t), Ending::Returned);
  t.printer.bytes.clear();
  t.keys.type("SNM\rS ");
  ASSERT_EQ(search(t), Ending::Returned);

  const RecordTables& tables = t.program.tables;
  EXPECT_EQ(tables.hitCount, 2);
  // Four rows are read on purpose, past the count of two: the last two still hold the earlier
  // hits, so a listing must stop at hitCount.
  EXPECT_EQ(testing::oacsOf(tables.resultTable, 4),
            (std::vector<std::string>{"B2", "C3", "D4", ""}));
  const auto rows = t.screenRows();
  // Two blocks of seven lines, then the totals over them alone.
  EXPECT_EQ(rows[0].substr(0, 2), "B2");
  EXPECT_EQ(rows[7].substr(0, 2), "C3");
  // B2 and C3 give 20 + 30. Adding the stale rows, with 40 and 50, would make it 140.
  EXPECT_EQ(rows[14], "TOTAL GROSS MILES =  50");
  EXPECT_EQ(rows[18], "TOTAL =  2  OAC'S - SPACE TO CONTINUE");
  EXPECT_EQ(rows[19], "");
}

TEST(Search, PrinterFailureKeepsTheLinesPrinted) {
  TestProgram t;
  testing::putRecords(t.program, {recordA100()});
  t.printer.failAt = 70;
  t.keys.type("OA-100\rP");
  ASSERT_EQ(search(t), Ending::Failure);
  EXPECT_EQ(t.failure->code, FailureCode::OutOfPaper);
  // The listing does not depend on the field searched, so the fixture of the search by state
  // serves here too, cut at the 70 bytes the printer took before it failed.
  EXPECT_EQ(t.printer.bytes, testing::readFixture("one_hit_search_listing.prn").substr(0, 70));
}

}  // namespace
}  // namespace oac
