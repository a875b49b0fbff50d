#pragma once
// The terminal's output reckoned without curses: whether the terminal is large
// enough, which cells a present must draw, where the cursor goes, and the row
// where the shell goes on after the end.

#include <string_view>

#include "host/display.h"

namespace host {

// The smallest terminal the screen fits on: row 25 is always blank.
inline constexpr int kLeastRows = 24;
inline constexpr int kLeastColumns = kScreenColumns;
inline constexpr std::string_view kTooSmallNote = "oac needs a terminal of at least 80x24";

bool tooSmallForScreen(int lines, int columns);

// Calls draw(row, column), both from 0, for each cell of the first `rows` rows
// whose wanted code differs from the one shown; for every cell when what is
// shown is not known.
// They come as runs: draw(row, column, length) for each stretch of changed
// cells on a row, as long as it goes.
template <typename Draw>
void forEachChangedRun(const ScreenCells& wanted, const ScreenCells& shown, bool shownValid,
                       int rows, Draw draw) {
  auto changed = [&](int row, int column) {
    return !shownValid || shown[row][column] != wanted[row][column];
  };
  for (int row = 0; row < rows; ++row) {
    if (shownValid && shown[row] == wanted[row]) continue;
    for (int column = 0; column < kScreenColumns;) {
      if (!changed(row, column)) {
        ++column;
        continue;
      }
      int end = column + 1;
      while (end < kScreenColumns && changed(row, end)) ++end;
      draw(row, column, end - column);
      column = end;
    }
  }
}

// Where the terminal's cursor goes (from 0) and how it shows: curs_set's
// value, 0 hidden, 1 normal, 2 very visible (a block where the terminal cannot
// change the cursor's shape).
struct CursorPlace {
  int row = 0;
  int column = 0;
  int visibility = 0;
  bool operator==(const CursorPlace&) const = default;
};
CursorPlace cursorPlace(CursorState wanted, int lines, bool cursorShapes);

// The row, from 1, where the shell goes on after the end: below the cursor's
// line and below every line that holds text.
int rowBelowText(const ScreenCells& cells, CursorState cursor);
// The same below what the terminal shows: the screen, or the note of a
// terminal too small for it.
int rowBelowShown(bool tooSmall, const ScreenCells& cells, CursorState cursor);

// The terminal row, from 0, where the shell goes on, and whether the text
// reaches the terminal's last row, so that one scroll must make room.
struct ShellRow {
  int row = 0;
  bool scroll = false;
  bool operator==(const ShellRow&) const = default;
};
ShellRow shellRow(int rowBelow, int lines);

}  // namespace host
