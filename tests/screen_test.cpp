/*
 * Drives fresh Screen objects through their writing calls and reads back the rows, the cell grid,
 * the cursor and the scroll count. The cursor calls count rows and columns from 1, while the grid
 * from cells() is indexed from 0, so row 24 is cells()[23]. Text scrolls within rows 1 to 24, and
 * row 25 is expected to stay blank. The later tests compare the ways of writing with each other,
 * and the grid with rowText, so that one path cannot drift from the rest unnoticed.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"

namespace oac {
namespace {

void writeLine(Screen& screen, const std::string& text) {
  screen.writeText(text);
  screen.lineEnd();
}

TEST(ScreenTest, CharactersAdvanceTheCursorAndWrapAfterColumn80) {
  Screen screen;
  screen.writeText(std::string(79, 'A'));
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 80);
  // B fills column 80, the last of row 1, so C goes to row 2, column 1 and leaves the cursor on
  // column 2.
  screen.writeText("BC");
  EXPECT_EQ(screen.rowText(1), std::string(79, 'A') + "B");
  EXPECT_EQ(screen.rowText(2), "C");
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 2);
}

struct TabCase {
  int column;  // where the tab code is written
  int after;   // where the next character stands
};

TEST(ScreenTest, TabCodeGivesBlanksToTheNextColumn8kPlus1) {
  for (TabCase c :
       {TabCase{1, 9}, TabCase{8, 9}, TabCase{9, 17}, TabCase{16, 17}, TabCase{73, 1}}) {
    Screen screen;
    screen.writeText(std::string(c.column - 1, 'x'));
    screen.writeChar(9);
    EXPECT_EQ(screen.column(), c.after) << "tab at column " << c.column;
    // From column 73 the next tab stop would be column 81, which is column 1 of the next row; an
    // expected column of 1 therefore also means row 2.
    EXPECT_EQ(screen.row(), c.after == 1 ? 2 : 1) << "tab at column " << c.column;
  }
}

TEST(ScreenTest, CarriageReturnIsALineEndAndOtherControlCodesStandAsGlyphs) {
  Screen screen;
  // The literal is split because a hex escape takes in as many hex digits as follow, and C is one
  // of them.
  screen.writeText("A\rB\x07" "C");
  EXPECT_EQ(screen.rowText(1), "A");
  EXPECT_EQ(screen.at(2, 1), 'B');
  EXPECT_EQ(screen.at(2, 2), 7);
  EXPECT_EQ(screen.at(2, 3), 'C');
  EXPECT_EQ(screen.column(), 4);
}

TEST(ScreenTest, LineEndOnRow24ScrollsRows1To24AndRow25StaysBlank) {
  Screen screen;
  for (int i = 1; i <= 26; ++i) writeLine(screen, "LINE " + std::to_string(i));
  EXPECT_EQ(screen.rowText(1), "LINE 4");
  EXPECT_EQ(screen.rowText(23), "LINE 26");
  EXPECT_EQ(screen.rowText(24), "");
  EXPECT_EQ(screen.rowText(25), "");
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.column(), 1);
  EXPECT_EQ(screen.scrollCount(), 3u);
}

TEST(ScreenTest, AutomaticLineEndOnRow24AlsoScrolls) {
  Screen screen;
  screen.moveCursor(24, 1);
  // The first 80 characters fill row 24 and are scrolled up to row 23; the other five start the
  // new row 24.
  screen.writeText(std::string(85, 'Z'));
  EXPECT_EQ(screen.rowText(23), std::string(80, 'Z'));
  EXPECT_EQ(screen.rowText(24), "ZZZZZ");
  EXPECT_EQ(screen.rowText(25), "");
  EXPECT_EQ(screen.scrollCount(), 1u);
}

TEST(ScreenTest, ClearBlanksEveryRowAndHomesTheCursor) {
  Screen screen;
  for (int i = 0; i < 30; ++i) writeLine(screen, std::string(80, '#'));
  screen.writeText("XY");
  screen.clear();
  for (int row = 1; row <= Screen::kRows; ++row)
    EXPECT_EQ(screen.rowText(row), "") << "row " << row;
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 1);
}

// A run of text lands exactly where its characters one by one would: across
// the end of a row, through tabs and carriage returns, and in scrolls.
TEST(ScreenTest, TextWrittenAsARunMatchesTheSameCharactersOneByOne) {
  const std::string long_text(170, 'L');
  struct RunCase {
    int row, column;
    std::string text;
  };
  const RunCase cases[] = {
      {1, 1, "ABC"},
      {1, 78, "ABCDE"},
      {1, 80, "X"},
      {1, 1, std::string(80, 'R')},
      {3, 10, long_text},
      {24, 75, "TAIL\tTAB\rNEXT"},
      {24, 1, std::string(240, 'S')},
      {2, 5, "A\x07\x01B\r\rC\t\tD"},
      {23, 79, "\t\t\r\t"},
      {5, 3, ""},
  };
  for (const RunCase& c : cases) {
    Screen byRun;
    Screen byChar;
    Screen byColumns;  // the statements' copy, for text without control codes
    for (Screen* screen : {&byRun, &byChar, &byColumns}) {
      screen->writeText(std::string(100, '.'));  // something to scroll away
      screen->moveCursor(c.row, c.column);
    }
    byRun.writeText(c.text);
    for (char code : c.text) byChar.writeChar(static_cast<std::uint8_t>(code));
    EXPECT_EQ(byRun.cells(), byChar.cells()) << c.text << " at " << c.row << "," << c.column;
    EXPECT_EQ(byRun.row(), byChar.row()) << c.text;
    EXPECT_EQ(byRun.column(), byChar.column()) << c.text;
    EXPECT_EQ(byRun.scrollCount(), byChar.scrollCount()) << c.text;
    // These are the control codes that occur in the cases above. A new case with another code
    // needs it added here, or writeColumns is held to a result meant for writeChar.
    if (c.text.find_first_of("\t\r\x01\x07") != std::string::npos) continue;
    byColumns.writeColumns(c.text);
    EXPECT_EQ(byColumns.cells(), byChar.cells()) << c.text << " at " << c.row << "," << c.column;
    EXPECT_EQ(byColumns.row(), byChar.row()) << c.text;
    EXPECT_EQ(byColumns.column(), byChar.column()) << c.text;
  }
}

// The grid handed to the display follows every change, scrolls included.
TEST(ScreenTest, CellsFollowWritesScrollsAndClears) {
  Screen screen;
  for (int i = 1; i <= 30; ++i) {
    writeLine(screen, "ROW " + std::to_string(i));
    // Taking the grid after each line makes the later comparison cover changes that follow an
    // earlier call to cells().
    screen.cells();
  }
  screen.writeChar('Q');
  const host::ScreenCells& cells = screen.cells();
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string text(cells[row - 1].begin(), cells[row - 1].end());
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, screen.rowText(row)) << "row " << row;
  }
  EXPECT_EQ(screen.rowText(1), "ROW 8");
  EXPECT_EQ(screen.cells()[23][0], 'Q');
  screen.clear();
  EXPECT_EQ(screen.cells()[0][0], ' ');
  EXPECT_EQ(screen.cells()[23][0], ' ');
}

// A clear blanks whatever was written since the last one, wherever the rows
// have scrolled to.
TEST(ScreenTest, ClearAfterWritesOnScatteredAndScrolledRowsLeavesAllBlank) {
  Screen screen;
  screen.clear();
  for (int row : {1, 12, 24}) {
    screen.moveCursor(row, 5);
    screen.writeText("X");
  }
  // The cursor is still on row 24, so both line ends scroll: the X of row 12 moves to row 10, that
  // of row 24 to row 22, and that of row 1 leaves the screen.
  screen.lineEnd();
  screen.lineEnd();
  screen.writeChar('Y');
  screen.clear();
  screen.moveCursor(7, 1);
  screen.putGlyph('Z');
  screen.clear();
  for (int row = 1; row <= Screen::kRows; ++row)
    EXPECT_EQ(screen.rowText(row), "") << "row " << row;
  for (const auto& line : screen.cells())
    for (std::uint8_t cell : line) ASSERT_EQ(cell, ' ');
}

}  // namespace
}  // namespace oac
