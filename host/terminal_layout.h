#pragma once
// The terminal's output reckoned without curses: whether the terminal is large
// enough, where the cursor goes, and the row where the shell goes on after the
// end. The bytes of each frame are the frame composer's.

#include <cstdint>
#include <string_view>

#include "host/display.h"

namespace host {

// The smallest terminal the screen fits on: row 25 is always blank.
inline constexpr int kLeastRows = 24;
inline constexpr int kLeastColumns = kScreenColumns;
inline constexpr std::string_view kTooSmallNote = "oac needs a terminal of at least 80x24";

bool tooSmallForScreen(int lines, int columns);

// A cell the terminal shows blank: a blank, or code 0.
inline bool showsBlank(std::uint8_t code) { return code == ' ' || code == 0; }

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
