#pragma once
// A small terminal for the tests of the frame composer: it takes the strings
// of an xterm (addresses, column and row moves, clears, insert, automatic
// margins on and off, cursor shown and hidden), carriage returns, backspaces
// and UTF-8 text, and keeps the characters it shows, the cursor, the cells
// written and the scrolls. A byte it does not know fails the test.

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace oac::testing {

class TerminalEmulator {
 public:
  // autoMargins: the cursor wraps after the last column; lateWrap: only when
  // the next character comes.
  TerminalEmulator(int lines, int columns, bool autoMargins, bool lateWrap);

  void take(std::string_view bytes);

  // The row (from 0) as shown, every cell one character.
  std::u32string row(int row) const { return cells_[static_cast<std::size_t>(row)]; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool cursorShown() const { return cursorShown_; }
  int scrolls() const { return scrolls_; }
  // The cells a character was written into since the last call.
  std::set<std::pair<int, int>> takeWritten() { return std::exchange(written_, {}); }
  // What went wrong, if anything: an unknown sequence, a place off the screen.
  const std::vector<std::string>& faults() const { return faults_; }

 private:
  void control(char final, const std::vector<int>& parameters, bool privateMode);
  void put(char32_t character);
  void lineFeed();
  int parameter(const std::vector<int>& parameters, std::size_t i, int otherwise) const;

  int lines_;
  int columns_;
  bool autoMargins_;
  bool lateWrap_;
  std::vector<std::u32string> cells_;
  int row_ = 0;
  int column_ = 0;
  bool wrapPending_ = false;
  bool cursorShown_ = true;
  int scrolls_ = 0;
  std::set<std::pair<int, int>> written_;
  std::vector<std::string> faults_;
};

}  // namespace oac::testing
