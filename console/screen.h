#pragma once
// The 25x80 screen model. Rows 1 to 24 hold the text output and scroll; row 25
// stays blank. The cursor is where the next character will stand.

#include <cstdint>
#include <string>

#include "console/output_channel.h"
#include "host/display.h"

namespace oac {

class Screen : public OutputChannel {
 public:
  static constexpr int kRows = host::kScreenRows;
  static constexpr int kTextRows = 24;
  static constexpr int kColumns = host::kScreenColumns;

  Screen();

  int column() const override { return column_; }
  int row() const { return row_; }
  std::optional<int> lineWidth() const override { return kColumns; }
  // Codes 32 and up are written at the cursor; 13 is a line end; 9 gives blanks
  // up to the next column 8k+1; other control codes stand as their glyphs.
  void writeChar(std::uint8_t code) override;
  void lineEnd() override;
  void clear();
  // Moves the cursor within rows 1..24 (the line editor redraws its line).
  void moveCursor(int row, int column);
  // Writes a code at the cursor and advances like a character of code 32 and up,
  // whatever the code (the line editor's echo of control codes).
  void putGlyph(std::uint8_t code);

  // Scrolls done so far; the line editor follows its line's start with it.
  std::uint64_t scrollCount() const { return scrollCount_; }

  const host::ScreenCells& cells() const { return cells_; }
  std::uint8_t at(int row, int column) const { return cells_[row - 1][column - 1]; }
  // The row's 80 characters, trailing blanks removed.
  std::string rowText(int row) const;

  // Long output lets the display show itself as it goes: every line end tells
  // this display (none by default).
  void reportProgressTo(host::Display* display) { progress_ = display; }

 private:
  void advance();
  void scrollUp();

  host::ScreenCells cells_{};
  int row_ = 1;
  int column_ = 1;
  std::uint64_t scrollCount_ = 0;
  host::Display* progress_ = nullptr;
};

}  // namespace oac
