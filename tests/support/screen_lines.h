#pragma once
// The screen read back for tests: a row's cells, the lines of a screen
// fixture, and the wait texts shown on the way.

#include <functional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "host/display.h"

namespace oac::testing {

// The row's 80 cells, trailing blanks kept.
inline std::string rowCells(const Screen& screen, int row) {
  std::string cells;
  for (int column = 1; column <= Screen::kColumns; ++column)
    cells.push_back(static_cast<char>(screen.at(row, column)));
  return cells;
}

// Lines of a text with LF line ends (a screen fixture), without the last empty one.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Told of every line end on the screen (screen.reportProgressTo(&log)). Each
// time a line end leaves row 1 for row 2, the text of row 1 is kept: so a wait
// text shown on a cleared screen is kept once for every time it is shown.
class FirstLineLog : public host::Display {
 public:
  void present(const host::ScreenCells&, host::CursorState) override {}
  void beep() override {}
  void outputProgress(const host::ScreenCells& cells, host::CursorState cursor) override {
    if (cursor.row != 2 || cursor.column != 1) return;
    std::string text(cells[0].begin(), cells[0].end());
    text.erase(text.find_last_not_of(' ') + 1);
    lines.push_back(text);
    if (onLine) onLine(text);
  }

  // How often the text stood alone in row 1 when its line ended.
  int count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : lines) n += line == text;
    return n;
  }

  std::vector<std::string> lines;
  // Called with each line kept, while the command is still at that point.
  std::function<void(const std::string&)> onLine;
};

}  // namespace oac::testing
