// A listing on paper holds its bytes and hands them to the printer at its end;
// a printer that refuses a byte still ends the program under the listing's
// statement that printed that byte, with every byte before it on paper.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "commands/record_listing.h"
#include "console/console.h"
#include "console/failures.h"
#include "tests/support/buffer_printer.h"
#include "tests/support/records.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/silent_display.h"

namespace oac {
namespace {

struct Printed {
  std::string bytes;
  std::optional<FatalFailure> failure;
};

// The listing's own blocks, one byte at a time to the printer.
Printed printedByteByByte(const RecordTable& table, int count, char oacSeparator,
                          std::optional<std::size_t> failAt) {
  testing::BufferPrinter port;
  port.failAt = failAt;
  PrinterChannel printer(port);
  Printed printed;
  try {
    MileageTotals totals;
    for (int row = 1; row <= count; ++row) recordBlock(printer, table[row], oacSeparator, totals);
    totalsBlock(printer, totals.grossTotal, totals.netTotal, count, " OAC'S");
  } catch (const FatalFailure& failure) {
    printed.failure = failure;
  }
  printed.bytes = port.bytes;
  return printed;
}

Printed printedListing(const RecordTable& table, int count, PaperForm form, std::size_t failAt) {
  testing::ScriptedKeys keys;
  testing::SilentDisplay display;
  testing::BufferPrinter port;
  port.failAt = failAt;
  Console console(display, keys, port);
  Printed printed;
  try {
    listRecords(console, table, count, Destination::Printer, form);
  } catch (const FatalFailure& failure) {
    printed.failure = failure;
  }
  printed.bytes = port.bytes;
  return printed;
}

TEST(HeldListingFailure, EveryRefusedByteIsReportedAsIfPrintedByteByByte) {
  auto table = std::make_unique<RecordTable>();
  (*table)[1] = testing::recordA100();
  (*table)[2] = testing::recordOf("B-7", 3, 1);
  const struct {
    PaperForm form;
    char oacSeparator;
  } forms[] = {{PaperForm::FullListing, ','}, {PaperForm::SearchResults, ';'}};
  for (const auto& f : forms) {
    const std::size_t length =
        printedByteByByte(*table, 2, f.oacSeparator, std::nullopt).bytes.size();
    ASSERT_GT(length, 600u);
    for (std::size_t failAt = 0; failAt < length; ++failAt) {
      const Printed held = printedListing(*table, 2, f.form, failAt);
      const Printed unheld = printedByteByByte(*table, 2, f.oacSeparator, failAt);
      ASSERT_TRUE(held.failure && unheld.failure) << "byte " << failAt;
      EXPECT_EQ(held.failure->code, FailureCode::OutOfPaper) << "byte " << failAt;
      EXPECT_EQ(held.failure->callSite, unheld.failure->callSite) << "byte " << failAt;
      EXPECT_EQ(held.bytes, unheld.bytes) << "byte " << failAt;
    }
  }
}

}  // namespace
}  // namespace oac
