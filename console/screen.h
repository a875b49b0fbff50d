#pragma once
// The 25x80 screen model. Rows 1 to 24 hold the text output and scroll; row 25
// stays blank. The cursor is where the next character will stand.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "console/output_channel.h"
#include "host/display.h"

namespace oac {

class Screen final : public OutputChannel {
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
  // The same rules, a row's worth of characters at a time.
  void writeText(std::string_view text) override;
  // Inline: the print statements' copy of most of their items.
  void writeColumns(std::string_view text) override {
    if (column_ + static_cast<int>(text.size()) > kColumns) {
      writeText(text);  // it would reach the last column after all
      return;
    }
    std::memcpy(textRow(row_).data() + column_ - 1, text.data(), text.size());
    gridStale_ = true;
    column_ += static_cast<int>(text.size());
  }
  void lineEnd() override;
  void clear();
  // Moves the cursor within rows 1..24 (the line editor redraws its line).
  void moveCursor(int row, int column);
  // Writes a code at the cursor and advances like a character of code 32 and up,
  // whatever the code (the line editor's echo of control codes).
  void putGlyph(std::uint8_t code);

  // Scrolls done so far; the line editor follows its line's start with it.
  std::uint64_t scrollCount() const { return scrollCount_; }

  // The grid as it stands, put together from the rows when asked for.
  const host::ScreenCells& cells() const;
  std::uint8_t at(int row, int column) const { return rowCells(row)[column - 1]; }
  // The row's 80 characters, trailing blanks removed.
  std::string rowText(int row) const;

  // Long output lets the display show itself as it goes: every line end tells
  // this display (none by default).
  void reportProgressTo(host::Display* display) { progress_ = display; }

 private:
  using Row = std::array<std::uint8_t, kColumns>;

  // Text row 1..24 in the ring of rows, to be written.
  Row& textRow(int row) {
    const int slot = ringSlot(row);
    written_ |= 1u << slot;
    return rows_[slot];
  }
  // Where text row 1..24 stands in the ring (no division: both parts are
  // below 24).
  int ringSlot(int row) const {
    const int slot = top_ + row - 1;
    return slot < kTextRows ? slot : slot - kTextRows;
  }
  // Text row 1..24 in the ring of rows, or the blank row 25.
  const Row& rowCells(int row) const;
  void advance();
  void scrollUp();

  // The text rows as a ring: a scroll moves its start instead of the rows.
  std::array<Row, kTextRows> rows_{};
  int top_ = 0;
  // The rows of the ring written since they were last blank: a clear blanks
  // those only (a wait text on a cleared screen is one row).
  std::uint32_t written_ = (1u << kTextRows) - 1;  // all, until the first clear
  int row_ = 1;
  int column_ = 1;
  std::uint64_t scrollCount_ = 0;
  host::Display* progress_ = nullptr;
  mutable host::ScreenCells grid_{};
  mutable bool gridStale_ = true;
};

}  // namespace oac
