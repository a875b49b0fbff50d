/*
 * Runs printStatement with lists of texts, numbers, separators and tabs, and checks where each
 * character lands. The layout cases write through the OutputChannel interface, so one table serves
 * both the screen and the printer: the first is read back row by row, the second as bytes. Further
 * tests cover what is not shared, namely the tab code, each channel's own column, and the file,
 * which has no line width. Each case starts on a fresh channel, as the expected lines begin at
 * column 1.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/file_channel.h"
#include "console/print_statement.h"
#include "console/printer_channel.h"
#include "console/screen.h"
#include "tests/support/buffer_printer.h"

namespace oac {
namespace {

// One layout, run on the screen and on the printer: both are 80 columns wide
// and must lay out the same characters on the same lines. The expected lines
// are verbatim (trailing blanks included); the last one is the line left open.
struct LayoutCase {
  const char* name;
  std::function<void(OutputChannel&)> write;
  std::vector<std::string> lines;
};

std::string text(int length, char c = 'x') { return std::string(length, c); }

// The changing letters show where a line was broken: the 81st character is a C, as 80 % 26 = 2, so
// a shift by one place would be noticed.
const std::string kHundred = [] {
  std::string t;
  for (int i = 0; i < 100; ++i) t.push_back(static_cast<char>('A' + i % 26));
  return t;
}();

// Filling column 80 ends the line at once, and a statement without a final separator ends the line
// again. A text of 80 characters therefore gives three entries: the full line, an empty one, and
// the open one.
const std::vector<LayoutCase>& layoutCases() {
  static const std::vector<LayoutCase> cases = {
      {"text reaching column 80 leaves an empty line",
       [](OutputChannel& c) { printStatement(c, {text(80, 'A')}); },
       {text(80, 'A'), "", ""}},
      {"text filling the rest of the line from column 71",
       [](OutputChannel& c) {
         printStatement(c, {text(70), ';', text(10, 'B')});
       },
       {text(70) + text(10, 'B'), "", ""}},
      {"number at column 78 needs its trailing blank and moves on",
       [](OutputChannel& c) {
         // The item " 12 " takes four places. From column 78 it would need column 81, so it moves
         // to the next line whole; from column 77 it ends exactly at 80.
         printStatement(c, {text(77), ';', Single::fromInt(12)});
       },
       {text(77), " 12 ", ""}},
      {"number at column 77 still fits",
       [](OutputChannel& c) {
         printStatement(c, {text(76), ';', Single::fromInt(12)});
       },
       {text(76) + " 12 ", "", ""}},
      {"100 characters at column 10 start a new line and wrap after column 80",
       [](OutputChannel& c) {
         // From column 10 only 71 places are left, too few for 100 characters, so the text first
         // moves to a new line. There it is cut after 80, leaving 20.
         printStatement(c, {text(9), ';', kHundred});
       },
       {text(9), kHundred.substr(0, 80), kHundred.substr(80), ""}},
      {"100 characters at column 1 are only broken after column 80",
       [](OutputChannel& c) { printStatement(c, {kHundred}); },
       {kHundred.substr(0, 80), kHundred.substr(80), ""}},
      {"comma after an item ending in column 14 goes to column 29",
       [](OutputChannel& c) {
         // Zones are 14 wide and start at columns 1, 15, 29, 43 and 57. After 14 characters the
         // column is 15, already a zone start, so the comma goes on to 29.
         printStatement(c, {text(14), ',', "B"});
       },
       {text(14) + text(14, ' ') + "B", ""}},
      {"comma at column 1 goes to column 15",
       [](OutputChannel& c) {
         printStatement(c, {"", ',', "B"});
       },
       {text(14, ' ') + "B", ""}},
      {"comma at column 56 reaches column 57",
       [](OutputChannel& c) {
         printStatement(c, {text(55), ',', "B"});
       },
       {text(55) + " B", ""}},
      {"comma at column 57 ends the line without blanks",
       [](OutputChannel& c) {
         // Column 57 starts the last zone, so there is no further one to go to and the comma ends
         // the line.
         printStatement(c, {text(56), ',', "B"});
       },
       {text(56), "B", ""}},
      {"comma as the last entry leaves the line open in the next zone",
       [](OutputChannel& c) {
         printStatement(c, {"A", ','});
         printStatement(c, {"B"});
       },
       {"A" + text(13, ' ') + "B", ""}},
      {"tab to 8 at column 8 writes nothing",
       [](OutputChannel& c) {
         printStatement(c, {text(7), TabTo{8}, "B"});
       },
       {text(7) + "B", ""}},
      {"tab to 8 at column 9 ends the line, then 7 blanks",
       [](OutputChannel& c) {
         printStatement(c, {text(8), TabTo{8}, "B"});
       },
       {text(8), text(7, ' ') + "B", ""}},
      {"tab below column 1 counts as 1, beyond 80 wraps round",
       [](OutputChannel& c) {
         // TabTo{0} counts as column 1, which lies behind column 3, so a new line begins.
         // TabTo{85} becomes 85 - 80 = 5, and after the C at column 1 that takes three blanks.
         printStatement(c, {"AB", TabTo{0}, "C", TabTo{85}, "D"});
       },
       {"AB", "C   D", ""}},
      {"a tab as the last entry still ends the line",
       [](OutputChannel& c) {
         printStatement(c, {"A", TabTo{5}});
       },
       {"A   ", ""}},
      {"the empty text alone is an empty line",
       [](OutputChannel& c) { printStatement(c, {""}); },
       {"", ""}},
      {"the empty text at column 80 does not move on; its separator acts",
       [](OutputChannel& c) {
         // An empty text needs no room, so it stays at column 80 and the B still fits there.
         printStatement(c, {text(79), ';', "", ';', "B"});
       },
       {text(79) + "B", "", ""}},
      {"a statement ending with ';' is continued by the next",
       [](OutputChannel& c) {
         printStatement(c, {"TOTAL = ", ';'});
         printStatement(c, {Single::fromInt(3), ';', " OAC'S"});
       },
       {"TOTAL =  3  OAC'S", ""}},
      {"a carriage return in a text ends the line after the items before it",
       [](OutputChannel& c) {
         // The B starts the second line, the tab adds three blanks up to column 5, and the comma
         // after C goes from column 6 to 15 with nine. The return after D ends that line, and the
         // last ';' adds no further one.
         printStatement(c, {text(5), ';', "A\rB", TabTo{5}, "C", ',', "D\r", ';'});
         printStatement(c, {"E"});
       },
       {text(5) + "A", "B   C" + text(9, ' ') + "D", "E", ""}},
      {"numbers carry a sign position and one trailing blank",
       [](OutputChannel& c) {
         printStatement(c, {Single::fromInt(12), ';', Single::fromInt(-3), ';', "X"});
       },
       {" 12 -3 X", ""}},
  };
  return cases;
}

std::string trimmed(std::string line) {
  // For a line of blanks only, the search gives npos, and npos + 1 wraps to 0, so the whole line
  // is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

TEST(PrintStatementTest, LayoutOnTheScreen) {
  for (const LayoutCase& c : layoutCases()) {
    Screen screen;
    c.write(screen);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(screen.rowText(static_cast<int>(i) + 1), trimmed(c.lines[i]))
          << c.name << ", row " << i + 1;
    }
    EXPECT_EQ(screen.row(), static_cast<int>(c.lines.size())) << c.name;
    // The row text is compared without trailing blanks, so the column, taken from the untrimmed
    // line, is what shows whether they were written on the open line.
    EXPECT_EQ(screen.column(), static_cast<int>(c.lines.back().size()) + 1) << c.name;
  }
}

TEST(PrintStatementTest, LayoutOnThePrinter) {
  for (const LayoutCase& c : layoutCases()) {
    testing::BufferPrinter port;
    PrinterChannel printer(port);
    c.write(printer);
    std::string expected;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      expected += c.lines[i];
      // The last entry is the line still open, so no CR LF follows it.
      if (i + 1 < c.lines.size()) expected += "\r\n";
    }
    EXPECT_EQ(port.bytes, expected) << c.name;
    EXPECT_EQ(printer.column(), static_cast<int>(c.lines.back().size()) + 1) << c.name;
  }
}

TEST(PrintStatementTest, TabCodeInATextDiffersBetweenScreenAndPrinter) {
  Screen screen;
  // On the screen the tab moves from column 2 to column 9, so B leaves the column at 10. The
  // printer receives the tab as a byte that takes no column, so A and B alone bring it to 3.
  printStatement(screen, {"A\tB", ';'});
  EXPECT_EQ(screen.rowText(1), "A       B");
  EXPECT_EQ(screen.column(), 10);

  testing::BufferPrinter port;
  PrinterChannel printer(port);
  printStatement(printer, {"A\tB", ';'});
  EXPECT_EQ(port.bytes, "A\tB");
  EXPECT_EQ(printer.column(), 3);
}

TEST(PrintStatementTest, ScreenAndPrinterKeepTheirOwnColumns) {
  Screen screen;
  testing::BufferPrinter port;
  PrinterChannel printer(port);
  printStatement(screen, {"SCREEN", ';'});
  printStatement(printer, {"PRINTER LINE"});
  printStatement(printer, {"AB", ';'});
  printStatement(screen, {"!"});
  EXPECT_EQ(screen.rowText(1), "SCREEN!");
  EXPECT_EQ(printer.column(), 3);
  EXPECT_EQ(port.bytes, "PRINTER LINE\r\nAB");
}

TEST(PrintStatementTest, TheFileHasNoLineWidth) {
  FileChannel file;
  std::string longText(300, 'F');
  printStatement(file, {longText, ';', longText, ','});
  // 600 characters leave 600 % 14 = 12 places used in the current zone, so the comma adds two
  // blanks.
  EXPECT_EQ(file.bytes(), longText + longText + std::string(14 - (600 % 14), ' '));
  EXPECT_EQ(file.bytes().find("\r\n"), std::string::npos);
}

}  // namespace
}  // namespace oac
