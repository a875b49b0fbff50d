#include "console/screen.h"

#include <algorithm>
#include <cstring>

namespace oac {

namespace {
constexpr std::uint8_t kBlank = ' ';

// The row 25 that nothing writes.
constexpr std::array<std::uint8_t, Screen::kColumns> blankRow() {
  std::array<std::uint8_t, Screen::kColumns> row{};
  row.fill(kBlank);
  return row;
}
constexpr auto kBlankRow = blankRow();

// How many of the first n characters come before a tab or a carriage return.
// Eight at a time while none of them is below 14; then one by one.
std::size_t plainRunLength(const char* text, std::size_t n) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, text + i, 8);
    if (((chunk - 14 * kOnes) & ~chunk & kHighBits) != 0) break;
  }
  while (i < n && text[i] != '\t' && text[i] != '\r') ++i;
  return i;
}
}  // namespace

Screen::Screen() {
  grid_[kRows - 1] = kBlankRow;
  clear();
}

void Screen::writeChar(std::uint8_t code) {
  if (code == 13) {
    lineEnd();
  } else if (code == 9) {
    // At least one blank, then on to the next column 8k+1.
    do {
      putGlyph(kBlank);
    } while ((column_ - 1) % 8 != 0);
  } else {
    putGlyph(code);
  }
}

void Screen::writeText(std::string_view text) {
  while (!text.empty()) {
    // Up to the end of the row, characters are copied as they stand until a
    // tab or a carriage return, which go by writeChar's rules.
    const std::size_t room = static_cast<std::size_t>(kColumns - column_ + 1);
    const std::size_t most = std::min(text.size(), room);
    const std::size_t count = plainRunLength(text.data(), most);
    std::memcpy(textRow(row_).data() + column_ - 1, text.data(), count);
    gridStale_ = true;
    text.remove_prefix(count);
    if (count == room) {
      lineEnd();  // the automatic line end after column 80
    } else {
      column_ += static_cast<int>(count);
      if (count < most) {
        writeChar(static_cast<std::uint8_t>(text.front()));
        text.remove_prefix(1);
      }
    }
  }
}

void Screen::putGlyph(std::uint8_t code) {
  textRow(row_)[column_ - 1] = code;
  gridStale_ = true;
  advance();
}

void Screen::advance() {
  if (column_ == kColumns) {
    lineEnd();  // the automatic line end after column 80
  } else {
    ++column_;
  }
}

void Screen::lineEnd() {
  column_ = 1;
  if (row_ == kTextRows) {
    scrollUp();
  } else {
    ++row_;
  }
  if (progress_ != nullptr && progress_->progressDue()) {
    progress_->outputProgress(cells(), {row_, column_, host::CursorShape::Hidden});
  }
}

void Screen::scrollUp() {
  // Row 25 is outside the scrolling rows and never written. The old row 1
  // becomes the new, empty row 24.
  rows_[top_] = kBlankRow;
  written_ &= ~(1u << top_);
  top_ = ringSlot(2);
  gridStale_ = true;
  ++scrollCount_;
}

void Screen::clear() {
  for (int slot = 0; slot < kTextRows; ++slot)
    if (written_ & (1u << slot)) rows_[slot] = kBlankRow;
  written_ = 0;
  top_ = 0;
  gridStale_ = true;
  row_ = 1;
  column_ = 1;
}

void Screen::moveCursor(int row, int column) {
  row_ = std::clamp(row, 1, kTextRows);
  column_ = std::clamp(column, 1, kColumns);
}

const Screen::Row& Screen::rowCells(int row) const {
  if (row == kRows) return kBlankRow;
  return rows_[ringSlot(row)];
}

const host::ScreenCells& Screen::cells() const {
  if (gridStale_) {
    for (int row = 1; row <= kTextRows; ++row) grid_[row - 1] = rowCells(row);
    gridStale_ = false;
  }
  return grid_;
}

std::string Screen::rowText(int row) const {
  const auto& line = rowCells(row);
  std::string text(line.begin(), line.end());
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace oac
