#include "console/screen.h"

#include <algorithm>

namespace oac {

namespace {
constexpr std::uint8_t kBlank = ' ';
}

Screen::Screen() { clear(); }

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

void Screen::putGlyph(std::uint8_t code) {
  cells_[row_ - 1][column_ - 1] = code;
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
  if (progress_ != nullptr) {
    progress_->outputProgress(cells_, {row_, column_, host::CursorShape::Hidden});
  }
}

void Screen::scrollUp() {
  // Row 25 is outside the scrolling rows and never written.
  std::copy(cells_.begin() + 1, cells_.begin() + kTextRows, cells_.begin());
  cells_[kTextRows - 1].fill(kBlank);
  ++scrollCount_;
}

void Screen::clear() {
  for (auto& line : cells_) line.fill(kBlank);
  row_ = 1;
  column_ = 1;
}

void Screen::moveCursor(int row, int column) {
  row_ = std::clamp(row, 1, kTextRows);
  column_ = std::clamp(column, 1, kColumns);
}

std::string Screen::rowText(int row) const {
  const auto& line = cells_[row - 1];
  std::string text(line.begin(), line.end());
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace oac
