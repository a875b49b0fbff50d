/*
 * Pure arithmetic between the screen model, whose rows and columns count from 1, and the terminal,
 * which counts from 0. For the end, rowBelowShown picks a row and shellRow fits it to the
 * terminal's height.
 */
#include "host/terminal_layout.h"

#include <algorithm>

namespace host {

bool tooSmallForScreen(int lines, int columns) {
  return lines < kLeastRows || columns < kLeastColumns;
}

CursorPlace cursorPlace(CursorState wanted, int lines, bool cursorShapes) {
  const int visibility = wanted.shape == CursorShape::Hidden                  ? 0
                         : wanted.shape == CursorShape::Block && !cursorShapes ? 2
                                                                               : 1;
  const int row = std::clamp(wanted.row, 1, std::min(lines, kScreenRows)) - 1;
  const int column = std::clamp(wanted.column, 1, kScreenColumns) - 1;
  return {row, column, visibility};
}

int rowBelowText(const ScreenCells& cells, CursorState cursor) {
  // A cursor in column 1 has nothing before it, so its own row can serve.
  int below = cursor.column > 1 ? cursor.row + 1 : cursor.row;
  for (int row = kScreenRows; row >= 1; --row) {
    const auto& line = cells[row - 1];
    if (!std::all_of(line.begin(), line.end(), showsBlank)) {
      below = std::max(below, row + 1);
      break;
    }
  }
  return std::clamp(below, 1, kScreenRows);
}

int rowBelowShown(bool tooSmall, const ScreenCells& cells, CursorState cursor) {
  return tooSmall ? 2 : rowBelowText(cells, cursor);
}

ShellRow shellRow(int rowBelow, int lines) {
  // Row 25 on 24 lines gives row 23 with a scroll; row 10 gives 9 without.
  return {std::max(std::min(rowBelow, lines) - 1, 0), rowBelow > lines};
}

}  // namespace host
