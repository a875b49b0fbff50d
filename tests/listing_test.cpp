// The full listings on the screen and on paper, the record block's layout and
// the running totals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/list_all_records.h"
#include "commands/record_listing.h"
#include "tests/support/fixture.h"
#include "tests/support/records.h"
#include "tests/support/screen_lines.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

using testing::Ending;
using testing::TestProgram;
using testing::recordA100;

Ending listOn(TestProgram& t, Destination destination) {
  return t.run([&](Program& p) { listAllRecords(p, destination); });
}

TEST(FullListing, OneRecordOnTheScreenWaitsForTheSpaceBar) {
  TestProgram t;
  testing::putRecords(t.program, {recordA100()});
  // Only the last key may end the wait. The letters, Enter and the extended key before it have to
  // be read and dropped, which the check for zero remaining keys proves.
  t.keys.type("x\rq").scan(host::ScanCode::kUp).type(" ");
  ASSERT_EQ(listOn(t, Destination::Screen), Ending::Returned);
  EXPECT_EQ(t.keys.remaining(), 0u);

  auto expected = testing::linesOf(testing::readFixture("one_record_listing.screen"));
  // The fixture is brought to the full height of the screen with empty rows, so stray text below
  // the listing fails the comparison too.
  expected.resize(Screen::kRows);
  EXPECT_EQ(t.screenRows(), expected);
  EXPECT_EQ(t.console.screen().row(), 13);
  EXPECT_EQ(t.console.screen().column(), 1);
  EXPECT_EQ(t.printer.bytes, "");
}

TEST(FullListing, WaitsUntilTheSpaceBarAndNoOtherKey) {
  TestProgram t;
  testing::putRecords(t.program, {recordA100()});
  // Without a blank among the keys the wait goes on until none are left, and the run reports
  // KeysRanOut instead of hanging. Returned here would mean that one of these keys had ended the
  // wait.
  t.keys.type("xyz\r");
  EXPECT_EQ(listOn(t, Destination::Screen), Ending::KeysRanOut);
}

TEST(FullListing, OneRecordOnPaperEndsWithAnEmptyLineAndNoWait) {
  TestProgram t;
  testing::putRecords(t.program, {recordA100()});
  // Text is put on the screen first so that a listing on paper which cleared or wrote the screen
  // would show.
  t.console.clearScreen();
  t.console.screen().writeText("MENU");
  ASSERT_EQ(listOn(t, Destination::Printer), Ending::Returned);
  EXPECT_EQ(t.printer.bytes, testing::readFixture("one_record_listing.prn"));
  // The listing is one job, ended after its last byte.
  EXPECT_EQ(t.printer.listingEnds, std::vector<std::size_t>{t.printer.bytes.size()});
  // The screen is left as it was.
  EXPECT_EQ(t.console.screen().rowText(1), "MENU");
  EXPECT_EQ(t.console.printer().column(), 1);
}

TEST(FullListing, EmptyTableGivesTheTotalsAlone) {
  TestProgram t;
  // Even with no records the screen listing waits, so it needs its space.
  t.keys.type(" ");
  ASSERT_EQ(listOn(t, Destination::Screen), Ending::Returned);
  EXPECT_EQ(t.topRows(6), (std::vector<std::string>{
                              "TOTAL GROSS MILES =  0",
                              "TOTAL PROPRIETARY MILES =  0",
                              "TOTAL NON-PROPRIETARY MILES =  0",
                              "",
                              "TOTAL =  0  OAC'S - SPACE TO CONTINUE",
                              "",
                          }));

  // The paper run gets no keys: a wait would end it with KeysRanOut. Its last total line lacks the
  // prompt, and the blank after each number, which the screen rows don't show, is there in the
  // bytes.
  TestProgram paper;
  ASSERT_EQ(listOn(paper, Destination::Printer), Ending::Returned);
  EXPECT_EQ(paper.printer.bytes,
            "TOTAL GROSS MILES =  0 \r\n"
            "TOTAL PROPRIETARY MILES =  0 \r\n"
            "TOTAL NON-PROPRIETARY MILES =  0 \r\n"
            "\r\n"
            "TOTAL =  0  OAC'S\r\n"
            "\r\n");
}

// The paper's bytes from the start of a block up to and including "COUNTY: ".
struct OacCase {
  int length;
  // A semicolon leaves the print position right after the OAC; a comma first moves it to the next
  // print zone, in steps of 14 columns (1, 15, 29, 43, 57).
  char separator;
  const char* beforeCounty;  // what stands between the OAC and "COUNTY: "
};

// COUNTY belongs in column 8. After 6 characters and a semicolon the position is 7, so one blank
// is enough; after 7 it is already 8; after 8 it is 9, past the column, so a new line with 7
// blanks is needed. With a comma even a short OAC moves on to column 15, so each of those cases
// takes a new line.
constexpr OacCase kOacCases[] = {
    {6, ';', " "},
    {7, ';', ""},
    {8, ';', "\r\n       "},
    {56, ';', "\r\n       "},
    {0, ';', "       "},
    {6, ',', "        \r\n       "},   // blanks to column 15, then a new line
    {7, ',', "       \r\n       "},
    {8, ',', "      \r\n       "},
    {14, ',', "              \r\n       "},  // from the first column of a zone to the next
    {55, ',', " \r\n       "},         // column 57 still fits
    {56, ',', "\r\n       "},          // the next zone does not: a line end, no blanks
};

TEST(RecordBlock, OacIsFollowedByItsSeparatorThenCountyInColumnEight) {
  for (const OacCase& c : kOacCases) {
    // A new program for each case starts the paper at column 1 with no bytes from the case before.
    TestProgram t;
    const std::string oac(static_cast<std::size_t>(c.length), 'Q');
    Record r = testing::recordOf("X");
    r.oac = oac;
    MileageTotals totals;
    ASSERT_EQ(t.run([&](Program& p) { recordBlock(p.console.printer(), r, c.separator, totals); }),
              Ending::Returned);
    const std::string expected = oac + c.beforeCounty + "COUNTY: X-CO";
    EXPECT_EQ(t.printer.bytes.substr(0, expected.size()), expected)
        << c.length << " characters, separator " << c.separator;
  }
}

TEST(RecordBlock, SevenCharacterOacOnTheScreenTouchesCounty) {
  TestProgram t;
  Record r = testing::recordOf("X");
  r.oac = "ABCDEFG";
  MileageTotals totals;
  t.run([&](Program& p) { recordBlock(p.console.screen(), r, ';', totals); });
  EXPECT_EQ(t.console.screen().rowText(1).substr(0, 19), "ABCDEFGCOUNTY: X-CO");
  EXPECT_EQ(t.console.screen().rowText(2).substr(0, 14), "       BASIN: ");
}

TEST(RecordBlock, LongCountyPushesStateToColumnFiftyOfTheNextLine) {
  TestProgram t;
  Record longer = testing::recordOf("A");
  // The OAC's column and "COUNTY: " take columns 1 to 15, so the county starts in column 16. With
  // 35 characters the next position is 51, past STATE's column 50, and a new line is needed; with
  // 34 it is exactly 50 and STATE follows on the same line.
  longer.county = std::string(35, 'C');  // ends in column 50
  Record exact = testing::recordOf("B");
  exact.county = std::string(34, 'C');   // ends in column 49
  MileageTotals totals;
  t.run([&](Program& p) {
    // Both blocks go to the same screen one after the other, so the extra line of the first also
    // shows in where the second begins.
    recordBlock(p.console.screen(), longer, ';', totals);
    recordBlock(p.console.screen(), exact, ';', totals);
  });
  const Screen& s = t.console.screen();
  EXPECT_EQ(s.rowText(1), "A      COUNTY: " + std::string(35, 'C'));
  EXPECT_EQ(s.rowText(2), std::string(49, ' ') + "STATE: A-ST");
  EXPECT_EQ(s.rowText(3).substr(0, 14), "       BASIN: ");
  // The block took one line more: row 8 is its empty line, row 9 the next block.
  EXPECT_EQ(s.rowText(8), "");
  EXPECT_EQ(s.rowText(9), "B      COUNTY: " + std::string(34, 'C') + "STATE: B-ST");
  EXPECT_EQ(s.rowText(10).substr(0, 14), "       BASIN: ");
}

// The three total lines, read from the paper.
std::string printedTotals(const std::vector<Record>& records) {
  TestProgram t;
  testing::putRecords(t.program, records);
  EXPECT_EQ(listOn(t, Destination::Printer), Ending::Returned);
  const std::string& bytes = t.printer.bytes;
  // The cut runs from the first total to just before the line end of the third. The expected texts
  // therefore finish with the blank after the last number and have no line end there.
  const auto start = bytes.find("TOTAL GROSS MILES");
  const auto end = bytes.find("\r\n\r\nTOTAL = ");
  return bytes.substr(start, end - start);
}

TEST(Totals, NegativeDifferenceFollowsTheLabelDirectly) {
  // 5 - 7.5 = -2.5. A number that isn't negative has a blank where the minus sign would stand, so
  // the label is followed by two blanks before 5 but by one before -2.5.
  EXPECT_EQ(printedTotals({testing::recordOf("A", 5, 7.5)}),
            "TOTAL GROSS MILES =  5 \r\n"
            "TOTAL PROPRIETARY MILES =  7.5 \r\n"
            "TOTAL NON-PROPRIETARY MILES = -2.5 ");
}

TEST(Totals, TenMillionOrMoreIsInExponentForm) {
  // 12345000 + 678 = 12345678, which a single holds exactly; only the text is rounded to seven
  // digits, giving 1.234568E+07.
  EXPECT_EQ(printedTotals({testing::recordOf("A", 12345000, 0), testing::recordOf("B", 678, 0)}),
            "TOTAL GROSS MILES =  1.234568E+07 \r\n"
            "TOTAL PROPRIETARY MILES =  0 \r\n"
            "TOTAL NON-PROPRIETARY MILES =  1.234568E+07 ");
}

TEST(Totals, RunningSumsInRowOrderRoundEachAddition) {
  // 16,777,216 + 1 is a tie that goes back to 16,777,216 every time; summed in
  // another order the 99 ones would count (1.677732E+07).
  std::vector<Record> records{testing::recordOf("A", 16777216, 0)};
  for (int i = 0; i < 99; ++i) records.push_back(testing::recordOf("B", 1, 0));
  // The 35 characters reach through the carriage return, so the whole number is compared.
  EXPECT_EQ(printedTotals(records).substr(0, 35), "TOTAL GROSS MILES =  1.677722E+07 \r");
}

TEST(Totals, OverflowEndsTheProgramAfterTheRecordLinesBeforeItsEmptyLine) {
  TestProgram t;
  // The first record's 1.7E+38 fits the running sum; adding the second makes 3.4E+38 and
  // overflows.
  testing::putRecords(t.program,
                      {testing::recordOf("A", 1.7e38, 0), testing::recordOf("B", 1.7e38, 0)});
  ASSERT_EQ(listOn(t, Destination::Printer), Ending::Failure);
  EXPECT_EQ(t.failure->code, FailureCode::Overflow);
  const std::string& bytes = t.printer.bytes;
  const std::string lastLine = "NET MILES:  0 \r\n";
  ASSERT_GE(bytes.size(), lastLine.size());
  // The bytes stop right after the second record's last line: the sum is made once the lines are
  // out, but before the empty line that closes the block.
  EXPECT_EQ(bytes.substr(bytes.size() - lastLine.size()), lastLine);
  EXPECT_NE(bytes.find("\r\nB"), std::string::npos);  // the second block was written
  EXPECT_EQ(bytes.find("TOTAL"), std::string::npos);
}

TEST(Totals, OverflowOfTheDifferenceEndsTheProgramAtTheThirdLine) {
  TestProgram t;
  // Each sum fits by itself, but gross less proprietary is 1.7E+38 + 1.7E+38 = 3.4E+38, so the
  // overflow comes only when the difference is formed, after two total lines are printed.
  testing::putRecords(t.program, {testing::recordOf("A", 1.7e38, -1.7e38)});
  ASSERT_EQ(listOn(t, Destination::Printer), Ending::Failure);
  EXPECT_EQ(t.failure->code, FailureCode::Overflow);
  const std::string& bytes = t.printer.bytes;
  EXPECT_NE(bytes.find("TOTAL PROPRIETARY MILES = -1.7E+38 \r\n"), std::string::npos);
  // The label found at exactly this place means that it is the last thing on the paper: it was
  // written before the difference failed, with no number or line end after it.
  EXPECT_EQ(bytes.find("NON-PROPRIETARY"),
            bytes.size() - std::string("NON-PROPRIETARY MILES = ").size());
}

// A status the printer reports and the failure code the program must end with for it.
struct PrinterFailureCase {
  host::PrinterStatus status;
  FailureCode code;
};

constexpr PrinterFailureCase kPrinterFailures[] = {
    {host::PrinterStatus::OutOfPaper, FailureCode::OutOfPaper},
    {host::PrinterStatus::NoPort, FailureCode::DeviceUnavailable},
    {host::PrinterStatus::TooManyFiles, FailureCode::TooManyFiles},
    {host::PrinterStatus::Fault, FailureCode::DeviceFault},
    {host::PrinterStatus::Timeout, FailureCode::DeviceTimeout},
};

TEST(FullListing, PrinterFailureEndsTheProgramKeepingWhatWasPrinted) {
  const std::string whole = testing::readFixture("one_record_listing.prn");
  for (const auto& c : kPrinterFailures) {
    TestProgram t;
    testing::putRecords(t.program, {recordA100()});
    // Byte 100 falls inside the listing, so the failure comes while the job is under way.
    t.printer.failAt = 100;
    t.printer.failure = c.status;
    ASSERT_EQ(listOn(t, Destination::Printer), Ending::Failure);
    EXPECT_EQ(t.failure->code, c.code);
    // Exactly the first 100 bytes remain: what was printed is kept, and nothing more is sent after
    // the failure.
    EXPECT_EQ(t.printer.bytes, whole.substr(0, 100));
  }
}

}  // namespace
}  // namespace oac
