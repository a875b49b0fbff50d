/*
 * Turns places in the edited line into screen cells; every drawing step sets the cursor through
 * moveTo first.
 */
#include "console/line_echo.h"

namespace oac {

void LineEcho::moveTo(std::size_t place) {
  // With 80 columns, a start at column 71 and place 15 give offset 85: one row down, column 6.
  const std::size_t offset = static_cast<std::size_t>(startColumn_ - 1) + place;
  const auto shift = static_cast<long long>(screen_.scrollCount() - scrollsAtStart_);
  const int row =
      static_cast<int>(startRow_ - shift + static_cast<long long>(offset / Screen::kColumns));
  const int column = static_cast<int>(offset % Screen::kColumns) + 1;
  screen_.moveCursor(row, column);
}

void LineEcho::putAt(std::size_t place, std::uint8_t code) {
  moveTo(place);
  screen_.putGlyph(code);
}

void LineEcho::showFrom(const std::string& line, std::size_t place, std::size_t blanks) {
  moveTo(place);
  for (std::size_t i = place; i < line.size(); ++i)
    screen_.putGlyph(static_cast<std::uint8_t>(line[i]));
  // The cursor ends behind the blanks, so LineEditor moves it back afterwards.
  for (std::size_t i = 0; i < blanks; ++i) screen_.putGlyph(' ');
}

}  // namespace oac
