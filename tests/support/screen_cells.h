#pragma once
// Screens for the tests of the terminal's output: a blank one, and one with
// text on some rows.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/display.h"

namespace oac::testing {

inline host::ScreenCells blankCells() {
  host::ScreenCells cells;
  for (auto& row : cells) row.fill(' ');
  return cells;
}

// Rows from 1, the text from column 1.
inline host::ScreenCells withText(std::vector<std::pair<int, std::string>> lines) {
  host::ScreenCells cells = blankCells();
  for (const auto& [row, text] : lines)
    for (std::size_t i = 0; i < text.size(); ++i)
      cells[row - 1][i] = static_cast<std::uint8_t>(text[i]);
  return cells;
}

}  // namespace oac::testing
