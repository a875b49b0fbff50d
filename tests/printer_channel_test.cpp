#include <gtest/gtest.h>

#include <string>

#include "console/failures.h"
#include "console/print_statement.h"
#include "console/printer_channel.h"
#include "tests/support/buffer_printer.h"

namespace oac {
namespace {

struct StatusCase {
  host::PrinterStatus status;
  FailureCode code;
};

constexpr StatusCase kStatusCases[] = {
    {host::PrinterStatus::OutOfPaper, FailureCode::OutOfPaper},
    {host::PrinterStatus::Fault, FailureCode::DeviceFault},
    {host::PrinterStatus::Timeout, FailureCode::DeviceTimeout},
    {host::PrinterStatus::NoPort, FailureCode::DeviceUnavailable},
    {host::PrinterStatus::TooManyFiles, FailureCode::TooManyFiles},
};

TEST(PrinterChannelTest, EachStatusEndsTheProgramWithItsMessageAndKeepsTheLinesSent) {
  for (const StatusCase& c : kStatusCases) {
    testing::BufferPrinter port;
    port.failAt = 14;  // the third byte of the second line
    port.failure = c.status;
    PrinterChannel printer(port);
    try {
      printStatement(printer, {"FIRST LINE"});
      printStatement(printer, {"SECOND LINE"});
      printStatement(printer, {"THIRD LINE"});
      ADD_FAILURE() << "no failure for status " << static_cast<int>(c.status);
    } catch (const FatalFailure& failure) {
      EXPECT_EQ(failure.code, c.code);
    }
    EXPECT_EQ(port.bytes, "FIRST LINE\r\nSE");
  }
}

TEST(PrinterChannelTest, TheStatusIsReadAfterTheLineFeedToo) {
  testing::BufferPrinter port;
  port.failAt = 3;
  PrinterChannel printer(port);
  EXPECT_THROW(printStatement(printer, {"AB\r", ';'}), FatalFailure);
  EXPECT_EQ(port.bytes, "AB\r");
}

TEST(PrinterChannelTest, NoPortFailsAtTheFirstOutput) {
  testing::BufferPrinter port;
  port.failAt = 0;
  port.failure = host::PrinterStatus::NoPort;
  PrinterChannel printer(port);
  try {
    printStatement(printer, {""});
    ADD_FAILURE() << "an empty line still reaches the printer";
  } catch (const FatalFailure& failure) {
    EXPECT_EQ(failure.code, FailureCode::DeviceUnavailable);
  }
}

TEST(PrinterChannelTest, EachPrintingStatementHasItsOwnAddress) {
  auto callSiteOf = [](int statement) {
    testing::BufferPrinter port;
    port.failAt = 0;
    PrinterChannel printer(port);
    try {
      if (statement == 1) printStatement(printer, {"ONE"});
      if (statement == 2) printStatement(printer, {"TWO"});
    } catch (const FatalFailure& failure) {
      return failure.callSite;
    }
    return std::uint16_t{0};
  };
  EXPECT_EQ(callSiteOf(1), callSiteOf(1));
  EXPECT_NE(callSiteOf(1), callSiteOf(2));
}

TEST(PrinterChannelTest, ControlCodesGoOutUnchangedAndCarriageReturnEndsTheLine) {
  testing::BufferPrinter port;
  PrinterChannel printer(port);
  printer.writeText("AB\x07");
  EXPECT_EQ(printer.column(), 3);
  printer.writeText("C\rD");
  EXPECT_EQ(port.bytes, "AB\x07" "C\r\nD");
  EXPECT_EQ(printer.column(), 2);
}

TEST(PrinterChannelTest, AFailureAtTheEndOfTheListingIsReported) {
  struct StuckPort : testing::BufferPrinter {
    host::PrinterStatus endListing() override { return host::PrinterStatus::Timeout; }
  } port;
  PrinterChannel printer(port);
  printStatement(printer, {"LINE"});
  try {
    printer.endListing();
    ADD_FAILURE() << "a failure at the end of the listing is not reported";
  } catch (const FatalFailure& failure) {
    EXPECT_EQ(failure.code, FailureCode::DeviceTimeout);
  }
  EXPECT_EQ(port.bytes, "LINE\r\n");
}

}  // namespace
}  // namespace oac
