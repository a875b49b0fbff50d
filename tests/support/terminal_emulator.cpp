/*
 * Terminal output is played onto a grid of characters, so that a test can look at the screen it
 * would leave. take splits the bytes into control sequences, which go to control, and characters,
 * which go to put; both move one shared cursor. Output outside the small supported set is noted in
 * faults_ instead of being thrown. Cells start as '·', which sets those never touched apart from
 * those written or erased to a blank.
 */
#include "tests/support/terminal_emulator.h"

#include <algorithm>

#include "host/utf8.h"

namespace oac::testing {

TerminalEmulator::TerminalEmulator(int lines, int columns, bool autoMargins, bool lateWrap)
    : lines_(lines),
      columns_(columns),
      autoMargins_(autoMargins),
      lateWrap_(lateWrap),
      cells_(static_cast<std::size_t>(lines),
             std::u32string(static_cast<std::size_t>(columns), U'·')) {}

// Nothing is carried over between calls, so a sequence or a UTF-8 character must arrive whole. One
// that is cut off or broken is noted, and the rest of the bytes is dropped.
void TerminalEmulator::take(std::string_view bytes) {
  while (!bytes.empty()) {
    const char byte = bytes.front();
    if (byte == '\x1b') {
      if (bytes.size() < 3 || bytes[1] != '[') {
        faults_.push_back("an escape that is no control sequence");
        return;
      }
      std::size_t i = 2;
      const bool privateMode = bytes[i] == '?';
      if (privateMode) ++i;
      std::vector<int> parameters;
      // -1 marks a parameter left out: "ESC[12;5H" gives {12, 5}, "ESC[;5H" gives {-1, 5}.
      int value = -1;
      for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c >= '0' && c <= '9') {
          value = std::max(value, 0) * 10 + (c - '0');
        } else if (c == ';') {
          parameters.push_back(value);
          value = -1;
        } else {
          break;
        }
      }
      if (i == bytes.size()) {
        faults_.push_back("an unfinished control sequence");
        return;
      }
      parameters.push_back(value);
      control(bytes[i], parameters, privateMode);
      bytes.remove_prefix(i + 1);
    } else if (byte == '\r') {
      column_ = 0;
      wrapPending_ = false;
      bytes.remove_prefix(1);
    } else if (byte == '\b') {
      // With a wrap pending the cursor still stands on the last column, so a backspace cancels the
      // wrap and moves nothing.
      if (wrapPending_) {
        wrapPending_ = false;
      } else if (column_ > 0) {
        --column_;
      }
      // A line feed ends here too: it is noted as a fault and does not move the cursor.
      bytes.remove_prefix(1);
    } else if (static_cast<unsigned char>(byte) < 32 || byte == 127) {
      faults_.push_back("control byte " + std::to_string(static_cast<int>(byte)));
      bytes.remove_prefix(1);
    } else {
      const host::Utf8Step step = host::readUtf8(bytes);
      if (step.kind != host::Utf8Step::Kind::Character) {
        faults_.push_back("broken UTF-8");
        return;
      }
      put(step.value);
      bytes.remove_prefix(step.length);
    }
  }
}

// A written 0 counts as given, so only an absent parameter takes the default.
int TerminalEmulator::parameter(const std::vector<int>& parameters, std::size_t i,
                                int otherwise) const {
  return i < parameters.size() && parameters[i] >= 0 ? parameters[i] : otherwise;
}

void TerminalEmulator::control(char final, const std::vector<int>& parameters, bool privateMode) {
  const auto blank = [&](int row, int from, int to) {
    std::fill(cells_[row].begin() + from, cells_[row].begin() + to, U' ');
  };
  if (privateMode) {
    const int mode = parameter(parameters, 0, 0);
    if (mode == 7 && (final == 'h' || final == 'l')) {
      autoMargins_ = final == 'h';
    } else if (mode == 25 && (final == 'h' || final == 'l')) {
      cursorShown_ = final == 'h';
    } else {
      faults_.push_back(std::string("private mode ") + std::to_string(mode) + final);
    }
    // Leaves before the reset below, so a mode switch keeps a pending wrap.
    return;
  }
  wrapPending_ = false;
  switch (final) {
    case 'H': {
      const int row = parameter(parameters, 0, 1) - 1;
      const int column = parameter(parameters, 1, 1) - 1;
      if (row < 0 || row >= lines_ || column < 0 || column >= columns_)
        faults_.push_back("an address off the screen");
      // Clamped even after a fault, because the cursor indexes cells_ directly.
      row_ = std::clamp(row, 0, lines_ - 1);
      column_ = std::clamp(column, 0, columns_ - 1);
      break;
    }
    case 'G': column_ = std::clamp(parameter(parameters, 0, 1) - 1, 0, columns_ - 1); break;
    case 'd': row_ = std::clamp(parameter(parameters, 0, 1) - 1, 0, lines_ - 1); break;
    case 'K':
      if (parameter(parameters, 0, 0) != 0)
        faults_.push_back("an erase in line other than to its end");
      blank(row_, column_, columns_);
      break;
    case 'J':
      if (parameter(parameters, 0, 0) == 2) {
        for (int row = 0; row < lines_; ++row) blank(row, 0, columns_);
      } else {
        blank(row_, column_, columns_);
        for (int row = row_ + 1; row < lines_; ++row) blank(row, 0, columns_);
      }
      break;
    case '@': {
      // Capped at the cells left in the line. With 10 columns, column_ 6 and a count of 2, cells 6
      // and 7 move to 8 and 9, whose old characters are lost, and 6 and 7 become blank.
      const int count = std::min(parameter(parameters, 0, 1), columns_ - column_);
      auto& line = cells_[row_];
      std::move_backward(line.begin() + column_, line.end() - count, line.end());
      blank(row_, column_, column_ + count);
      break;
    }
    default: faults_.push_back(std::string("control sequence ") + final);
  }
}

void TerminalEmulator::put(char32_t character) {
  // A late wrap happens only when another character comes, so filling the last cell of the screen
  // does not scroll it by itself.
  if (wrapPending_) {
    wrapPending_ = false;
    column_ = 0;
    lineFeed();
  }
  cells_[row_][column_] = character;
  // Positions are as they were at writing; a later scroll does not shift them.
  written_.insert({row_, column_});
  if (column_ + 1 < columns_) {
    ++column_;
  } else if (autoMargins_ && lateWrap_) {
    // Without automatic margins neither branch runs, and the next character overwrites the last
    // column.
    wrapPending_ = true;
  } else if (autoMargins_) {
    column_ = 0;
    lineFeed();
  }
}

// On the last line the top line drops out and a blank one comes in below, while row_ stays.
void TerminalEmulator::lineFeed() {
  if (row_ + 1 < lines_) {
    ++row_;
    return;
  }
  cells_.erase(cells_.begin());
  cells_.push_back(std::u32string(static_cast<std::size_t>(columns_), U' '));
  ++scrolls_;
}

}  // namespace oac::testing
