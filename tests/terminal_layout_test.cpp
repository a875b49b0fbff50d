// What the terminal's output reckons without curses: where the cursor goes,
// the row where the shell goes on; and the escape delay.

#include "host/terminal_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/terminal_input.h"
#include "tests/support/screen_cells.h"

namespace host {
namespace {

using oac::testing::blankCells;
using oac::testing::withText;

// The wanted row and column count from 1 and the place given back counts from 0, so {3, 10}
// becomes {2, 9}. Both are held within the terminal: row 25 on 24 lines gives 23, column 81 gives
// 79, and row 0 gives 0 rather than -1.
TEST(TerminalLayout, TheCursorGoesWhereTheScreenWantsItWithinTheTerminal) {
  struct Case {
    const char* what;
    CursorState wanted;
    int lines;
    // Matters for the block alone: with shapes its visibility is 1, without them 2, which sets it
    // apart from the underline. A hidden cursor gives 0.
    bool cursorShapes;
    CursorPlace place;
  };
  using enum CursorShape;
  const Case cases[] = {
      {"hidden at a menu", {3, 10, Hidden}, 25, true, {2, 9, 0}},
      {"an underline while a line is typed", {1, 1, Underline}, 25, true, {0, 0, 1}},
      {"the block where DECSCUSR shapes it", {5, 7, Block}, 25, true, {4, 6, 1}},
      {"the block as the very visible cursor elsewhere", {5, 7, Block}, 25, false, {4, 6, 2}},
      {"the underline needs no shape", {5, 7, Underline}, 25, false, {4, 6, 1}},
      {"row 25 on a terminal of 24 rows stays on its last", {25, 80, Underline}, 24, true, {23, 79,
       1}},
      {"row 25 on a terminal of 25 rows", {25, 80, Underline}, 25, true, {24, 79, 1}},
      {"beyond the right edge stays in column 80", {2, 81, Underline}, 25, true, {1, 79, 1}},
      {"row 0 is row 1", {0, 0, Underline}, 25, true, {0, 0, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cursorPlace(c.wanted, c.lines, c.cursorShapes), c.place) << c.what;
}

// The row counts from 1 and is the lower of two: the one after the last text, and the cursor's
// own, or the one after that when the cursor is past column 1. Text on row 10 with the cursor at
// {3, 1} gives 11; the cursor at {3, 5} on blank cells gives 4. The result stops at 25.
TEST(TerminalLayout, TheShellGoesOnBelowTheTextAndTheCursor) {
  struct Case {
    const char* what;
    ScreenCells cells;
    CursorState cursor;
    int below;
  };
  const Case cases[] = {
      {"an empty screen, the cursor at the top", blankCells(), {1, 1, CursorShape::Hidden}, 1},
      {"the cursor after text on its line", blankCells(), {3, 5, CursorShape::Hidden}, 4},
      {"the cursor at column 1 of its line", blankCells(), {3, 1, CursorShape::Hidden}, 3},
      {"text below the cursor", withText({{10, "TOTAL"}}), {3, 1, CursorShape::Hidden}, 11},
      {"text above the cursor", withText({{2, "MENU"}}), {6, 1, CursorShape::Hidden}, 6},
      {"NUL cells are no text", withText({{9, std::string(3, '\0')}}), {1, 1, CursorShape::Hidden},
       1},
      {"text on row 25 keeps the row at 25", withText({{25, "x"}}), {1, 1, CursorShape::Hidden},
       25},
      {"the cursor after text on row 25", blankCells(), {25, 2, CursorShape::Hidden}, 25},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rowBelowText(c.cells, c.cursor), c.below) << c.what;
    EXPECT_EQ(rowBelowShown(false, c.cells, c.cursor), c.below) << c.what;
    // With the note shown, neither the cells nor the cursor count: the answer is 2 for every case
    // here.
    EXPECT_EQ(rowBelowShown(true, c.cells, c.cursor), 2)
        << c.what << ": under the small-terminal note";
  }
}

TEST(TerminalLayout, TheShellRowScrollsOnlyWhenTheTextReachesTheTerminalsLastRow) {
  struct Case {
    int below, lines;
    ShellRow shell;
  };
  // The row below counts from 1 and the shell's from 0, so 12 gives 11. The flag turns true only
  // past the last line: 24 on 24 rows fits as row 23, while 25 on 24 stays at 23 and scrolls.
  const Case cases[] = {
      {1, 25, {0, false}}, {12, 25, {11, false}}, {25, 25, {24, false}},
      {24, 24, {23, false}}, {25, 24, {23, true}}, {2, 24, {1, false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shellRow(c.below, c.lines), c.shell) << c.below << " on " << c.lines << " rows";
}

// Both limits are inclusive, and falling one short of either is enough to be too small.
TEST(TerminalLayout, TheScreenNeedsEightyColumnsAndTwentyFourRows) {
  EXPECT_FALSE(tooSmallForScreen(24, 80));
  EXPECT_FALSE(tooSmallForScreen(50, 200));
  EXPECT_TRUE(tooSmallForScreen(23, 80));
  EXPECT_TRUE(tooSmallForScreen(24, 79));
}

TEST(EscapeDelay, EscdelayGivesTheDelayInMillisecondsWhenItIsANumberFromOneTo10000) {
  // Anything but a whole number in range falls back to 25, so "50ms" gives 25 and not 50. The null
  // pointer stands for an unset variable.
  const std::pair<const char*, int> cases[] = {
      {nullptr, 25}, {"", 25},    {"100", 100},   {"1", 1},     {"10000", 10000},
      {"0", 25},     {"-5", 25},  {"10001", 25},  {"50ms", 25}, {"abc", 25},
  };
  for (const auto& [text, ms] : cases)
    EXPECT_EQ(escapeDelayFrom(text), std::chrono::milliseconds(ms)) << (text ? text : "(unset)");
}

}  // namespace
}  // namespace host
