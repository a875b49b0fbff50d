/*
 * Checks the text of the failure codes, the address a failure carries from its call site, and what
 * the reports write on the console screen. The throwing tests go through a helper that turns the
 * exception into a value. The screen tests print a statement first, which leaves the cursor either
 * at column 1 or on an open line, then call a report writer and read the top rows back.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/failures.h"
#include "console/print_statement.h"
#include "tests/support/console_fixture.h"

namespace oac {
namespace {

using Rows = std::vector<std::string>;

struct MessageCase {
  FailureCode code;
  const char* message;
};

constexpr MessageCase kMessages[] = {
    {FailureCode::Overflow, "Overflow"},
    {FailureCode::OutOfStringSpace, "Out of string space"},
    {FailureCode::DeviceTimeout, "Device Timeout"},
    {FailureCode::DeviceFault, "Device Fault"},
    {FailureCode::OutOfPaper, "Out of Paper"},
    {FailureCode::BadFileNumber, "Bad file number"},
    {FailureCode::FileNotFound, "File not found"},
    {FailureCode::DeviceIoError, "Device I/O Error"},
    {FailureCode::DiskFull, "Disk full"},
    {FailureCode::InputPastEnd, "Input past end"},
    {FailureCode::TooManyFiles, "Too many files"},
    {FailureCode::DeviceUnavailable, "Device Unavailable"},
    {FailureCode::DiskWriteProtect, "Disk Write Protect"},
    {FailureCode::DiskNotReady, "Disk not Ready"},
    {FailureCode::DiskMediaError, "Disk Media Error"},
};

TEST(FailureMessageTest, EveryCodeHasItsText) {
  for (const MessageCase& c : kMessages) EXPECT_EQ(failureMessage(c.code), c.message);
}

// Hands the thrown failure back as a value, so a test can compare its code and callSite. When
// nothing is thrown the test is marked failed without being stopped, and a default failure lets
// the caller's checks go on.
FatalFailure caught(const std::function<void()>& failing) {
  try {
    failing();
  } catch (const FatalFailure& failure) {
    return failure;
  }
  ADD_FAILURE() << "nothing was thrown";
  return {};
}

TEST(ReportFailureTest, ThrowsTheCodeWithAnAddressPerCallSite) {
  std::set<std::uint16_t> sites;
  for (int i = 0; i < 3; ++i) {
    // One lambda runs three times, so the three addresses come from one place in the source and
    // the set keeps a single entry.
    sites.insert(caught([] { reportFailure(FailureCode::DiskFull); }).callSite);
  }
  EXPECT_EQ(sites.size(), 1u) << "one call site, one address";
  // Both calls use the same code, so nothing but the place of the call can make the addresses
  // differ.
  FatalFailure first = caught([] { reportFailure(FailureCode::FileNotFound); });
  FatalFailure second = caught([] { reportFailure(FailureCode::FileNotFound); });
  EXPECT_EQ(first.code, FailureCode::FileNotFound);
  EXPECT_NE(first.callSite, second.callSite);
  EXPECT_THROW(endProgram(), NormalEnd);
}

class FailureReportTest : public ::testing::Test, protected testing::ConsoleFixture {};

TEST_F(FailureReportTest, AtColumn1AnEmptyLineComesBeforeTheMessage) {
  // Without a ';' the statement ends its line, so the report starts at column 1 of row 2. It
  // leaves that row empty, writes on row 3 and ends with the cursor on row 5.
  printStatement(screen(), {"data FILESPEC name (no ext)? NOFILE"});
  writeFailureReport(console, FatalFailure{FailureCode::FileNotFound, 0x0A4C});
  EXPECT_EQ(topRows(5), (Rows{"data FILESPEC name (no ext)? NOFILE", "",
                              "File not found at address 1B3F:0A4C", "", ""}));
  EXPECT_EQ(screen().row(), 5);
  EXPECT_EQ(screen().column(), 1);
  EXPECT_GE(display.presents, 1) << "the report is shown before the terminal is restored";
}

TEST_F(FailureReportTest, AnOpenLineIsEndedFirst) {
  // The ';' keeps the cursor on row 1, so the report ends that line and the message follows on row
  // 2 with no empty row between.
  printStatement(screen(), {"MAIN MENU CHOICE ", ';'});
  writeFailureReport(console, FatalFailure{FailureCode::OutOfPaper, 0xBEEF});
  EXPECT_EQ(topRows(4), (Rows{"MAIN MENU CHOICE", "Out of Paper at address 1B3F:BEEF", "", ""}));
}

TEST_F(FailureReportTest, BreakAndNormalEnd) {
  printStatement(screen(), {"OAC? AB", ';'});
  writeBreakReport(console);
  EXPECT_EQ(topRows(3), (Rows{"OAC? AB", "*Break*", ""}));
  EXPECT_EQ(screen().row(), 3);

  screen().clear();
  printStatement(screen(), {"CONTINUE (Y/N)"});
  writeNormalEnd(console);
  EXPECT_EQ(topRows(3), (Rows{"CONTINUE (Y/N)", "", ""}));
  EXPECT_EQ(screen().row(), 3);
}

}  // namespace
}  // namespace oac
