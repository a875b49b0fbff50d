/*
 * Checks how PrinterChannel passes bytes to a port, counts columns, and turns a bad port status
 * into a FatalFailure with a code and the call site of the statement. A BufferPrinter stands in as
 * the port, collecting bytes and failing at a chosen one. Bytes go out as they are written, or,
 * after holdBytes, stay in the channel until endListing hands them over. The later tests run both
 * ways side by side and require the same bytes, columns and failures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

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
      // Reached only when nothing was thrown; otherwise control leaves at the failing statement
      // and the later lines are not printed.
      ADD_FAILURE() << "no failure for status " << static_cast<int>(c.status);
    } catch (const FatalFailure& failure) {
      EXPECT_EQ(failure.code, c.code);
    }
    // The first line takes 12 bytes with its CR LF, so 14 accepted bytes end with the S and E of
    // the second.
    EXPECT_EQ(port.bytes, "FIRST LINE\r\nSE");
  }
}

TEST(PrinterChannelTest, TheStatusIsReadAfterTheLineFeedToo) {
  testing::BufferPrinter port;
  // Counted from 0, byte 3 is the line feed that the channel adds after the carriage return in the
  // text. The CR has already gone out when the failure is raised.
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
    // The empty text still sends a CR LF, so its first byte meets the failure. Creating the
    // channel alone raises none, as that happens outside the try.
    printStatement(printer, {""});
    ADD_FAILURE() << "an empty line still reaches the printer";
  } catch (const FatalFailure& failure) {
    EXPECT_EQ(failure.code, FailureCode::DeviceUnavailable);
  }
}

TEST(PrinterChannelTest, EachPrintingStatementHasItsOwnAddress) {
  // The two printStatement calls must stay separate in the source, because the call site tells
  // them apart; one shared call would give both the same address. If nothing were thrown, both
  // results would be 0 and the last check would fail.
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
  // The bell takes no column, so the column is 3 after A and B. After the return, D stands in
  // column 1 and leaves the column at 2.
  printer.writeText("AB\x07");
  EXPECT_EQ(printer.column(), 3);
  printer.writeText("C\rD");
  EXPECT_EQ(port.bytes, "AB\x07" "C\r\nD");
  EXPECT_EQ(printer.column(), 2);
}

// Held, text is laid out as it is byte by byte: the line ends after the 80th
// character, at a carriage return, and control codes take no column.
TEST(PrinterChannelTest, HeldTextTakesTheSameBytesAndColumnsAsUnheld) {
  const std::string row(80, 'R');
  const std::string cases[] = {
      "",
      "SHORT",
      row,
      row + "NEXT",
      std::string(79, 'A') + "\x07" + "BC",
      "A\rB\r\r",
      "\x01\x02" + row + "\x1b" + row + "X",
      std::string(200, 'L'),
      "\xb0\xff TAB\tCODE \x7f",
  };
  // Column 1 gives a whole line, 40 a break inside the text, and 80 a break after its first
  // character. From 40, a row of 80 is cut after 41 characters, and the other 39 leave the column
  // at 40 again.
  for (const int start : {1, 40, 80}) {
    for (const std::string& text : cases) {
      testing::BufferPrinter unheldPort;
      testing::BufferPrinter heldPort;
      PrinterChannel unheld(unheldPort);
      PrinterChannel held(heldPort);
      held.holdBytes();
      const std::string lead(start - 1, '-');
      for (PrinterChannel* printer : {&unheld, &held}) {
        printer->writeText(lead);
        printer->writeText(text);
      }
      // Columns must agree while the bytes are still held, since the layout is worked out when the
      // text is written. The bytes can be compared only after endListing has released them.
      EXPECT_EQ(held.column(), unheld.column()) << start << ": " << text;
      held.endListing();
      EXPECT_EQ(heldPort.bytes, unheldPort.bytes) << start << ": " << text;
      // The statements' copy of text without control codes, held and not.
      if (std::any_of(text.begin(), text.end(), [](char c) { return c >= 0 && c < 32; }))
        continue;
      for (const bool hold : {false, true}) {
        testing::BufferPrinter columnsPort;
        PrinterChannel columns(columnsPort);
        if (hold) columns.holdBytes();
        columns.writeText(lead);
        // writeColumns is compared only for texts that pass the control code check above, and
        // there it must give the same line breaks as writeText.
        columns.writeColumns(text);
        EXPECT_EQ(columns.column(), unheld.column()) << start << ": " << text;
        columns.endListing();
        EXPECT_EQ(columnsPort.bytes, unheldPort.bytes) << start << ": " << text;
      }
    }
  }
}

TEST(PrinterChannelTest, AFailureAtTheEndOfTheListingIsReported) {
  struct StuckPort : testing::BufferPrinter {
    // The port accepts all bytes and reports trouble only when the listing is closed, so the
    // status of that last call has to be checked as well.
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

// Three statements, each at its own address, for the same listing held and
// not held.
void printThreeLines(PrinterChannel& printer) {
  printStatement(printer, {"FIRST LINE"});
  printStatement(printer, {"SECOND ", ';'});
  printStatement(printer, {"LINE"});
}

// The failure is empty when the listing went through. The bytes and the count of handovers are
// filled in either way.
struct Outcome {
  std::string bytes;
  std::optional<FatalFailure> failure;
  int handovers = 0;
};

struct CountingPrinter : testing::BufferPrinter {
  // Counts calls, not bytes, and leaves the storing and failing to the base class.
  host::PrinterStatus sendBytes(std::string_view bytes, std::size_t& taken) override {
    ++handovers;
    return BufferPrinter::sendBytes(bytes, taken);
  }
  int handovers = 0;
};

Outcome printedThreeLines(bool held, std::optional<std::size_t> failAt) {
  CountingPrinter port;
  port.failAt = failAt;
  PrinterChannel printer(port);
  Outcome outcome;
  try {
    // Holding must begin before the first statement, or its bytes would go straight to the port.
    if (held) printer.holdBytes();
    printThreeLines(printer);
    // With held bytes a failing port is first noticed in endListing, after all three statements
    // have run, so this check holds for failing runs too.
    if (held) EXPECT_EQ(port.bytes, "") << "held bytes reached the printer before the end";
    printer.endListing();
  } catch (const FatalFailure& failure) {
    outcome.failure = failure;
  }
  // Read after the catch, so that a failed run still shows the bytes that arrived before the
  // failure.
  outcome.bytes = port.bytes;
  outcome.handovers = port.handovers;
  return outcome;
}

// Held, a listing reaches the port in one handing-over; a failure names the
// statement whose byte failed and keeps the bytes before it, as unheld.
TEST(PrinterChannelTest, HeldBytesGoTogetherAndFailAsTheyWouldOneByOne) {
  const Outcome whole = printedThreeLines(true, std::nullopt);
  EXPECT_EQ(whole.bytes, "FIRST LINE\r\nSECOND LINE\r\n");
  EXPECT_EQ(whole.handovers, 1);
  EXPECT_FALSE(whole.failure);
  // The statements cover bytes 0 to 11, 12 to 18 and 19 to 24. The chosen positions include the
  // first byte of each and the last of the second and third, where a wrong boundary would name the
  // neighbouring statement.
  for (std::size_t failAt : {0u, 5u, 12u, 13u, 18u, 19u, 24u}) {
    const Outcome held = printedThreeLines(true, failAt);
    const Outcome unheld = printedThreeLines(false, failAt);
    ASSERT_TRUE(held.failure && unheld.failure) << "byte " << failAt;
    // When held bytes fail, the statement that wrote them has long returned, so the channel must
    // still know which bytes belong to which call site.
    EXPECT_EQ(held.failure->code, unheld.failure->code) << "byte " << failAt;
    EXPECT_EQ(held.failure->callSite, unheld.failure->callSite) << "byte " << failAt;
    EXPECT_EQ(held.bytes, unheld.bytes) << "byte " << failAt;
  }
  // The three statements do not share one address.
  EXPECT_NE(printedThreeLines(true, 0).failure->callSite,
            printedThreeLines(true, 13).failure->callSite);
  EXPECT_NE(printedThreeLines(true, 13).failure->callSite,
            printedThreeLines(true, 19).failure->callSite);
}

}  // namespace
}  // namespace oac
