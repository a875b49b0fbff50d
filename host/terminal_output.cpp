// Presenting the screen model on the terminal: the cells, the cursor and its
// shape, and the note of a terminal too small for the screen.

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/terminal.h"
#include "host/terminal_internal.h"

// curses last, without its macros.
#define NCURSES_NOMACROS
#include <curses.h>

namespace host {
using namespace terminal_internal;

namespace {

// The smallest terminal the screen fits on: row 25 is always blank.
constexpr int kLeastRows = 24;
constexpr int kLeastColumns = kScreenColumns;
// Long output is shown at most this often.
constexpr auto kProgressInterval = std::chrono::milliseconds(30);
constexpr std::string_view kTooSmallNote = "oac needs a terminal of at least 80x24";

}  // namespace

void terminal_internal::writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void Terminal::present(const ScreenCells& cells, CursorState cursor) {
  wanted_ = cells;
  wantedCursor_ = cursor;
  haveScreen_ = true;
  show();
}

// Long output shows a frame once it has run for the interval since the key
// that started it, or since the last frame; output shorter than that shows
// only the frame of the next key wait.
bool Terminal::progressDue() const { return Clock::now() - progressFrom_ >= kProgressInterval; }

void Terminal::outputProgress(const ScreenCells& cells, CursorState cursor) {
  if (!progressDue()) return;
  present(cells, cursor);
}

void Terminal::beep() { ::beep(); }

void Terminal::show() {
  progressFrom_ = Clock::now();
  if (restored_) return;
  if (takeResized()) takeSize();
  if (tooSmall_) {
    drawTooSmallNote();
  } else {
    drawCells();
    placeCursor();
  }
  wnoutrefresh(stdscr);
  doupdate();
  const CursorShape shape = tooSmall_ ? CursorShape::Hidden : wantedCursor_.shape;
  if (cursorShapes_ && shape != CursorShape::Hidden && shape != shownShape_) writeCursorShape(shape);
  if (shape != CursorShape::Hidden) shownShape_ = shape;
  const int below = rowBelowShown();
  keepCrashRow(std::min(below, LINES) - 1, below > LINES);
}

void Terminal::drawCells() {
  const int rows = std::min(LINES, kScreenRows);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const std::uint8_t code = wanted_[row][column];
      if (shownValid_ && shown_[row][column] == code) continue;
      const wchar_t text[2] = {glyphs_[code], L'\0'};
      cchar_t cell;
      setcchar(&cell, text, A_NORMAL, 0, nullptr);
      mvwadd_wch(stdscr, row, column, &cell);  // the last corner may answer ERR; it is drawn
      shown_[row][column] = code;
    }
  }
  shownValid_ = true;
}

void Terminal::drawTooSmallNote() {
  werase(stdscr);
  mvwaddnstr(stdscr, 0, 0, kTooSmallNote.data(), std::min<int>(COLS, kTooSmallNote.size()));
  shownValid_ = false;
  if (shownVisibility_ != 0) curs_set(0);
  shownVisibility_ = 0;
}

void Terminal::placeCursor() {
  const int visibility = wantedCursor_.shape == CursorShape::Hidden ? 0
                         : wantedCursor_.shape == CursorShape::Block && !cursorShapes_ ? 2
                                                                                      : 1;
  const int row = std::clamp(wantedCursor_.row, 1, std::min(LINES, kScreenRows)) - 1;
  const int column = std::clamp(wantedCursor_.column, 1, kScreenColumns) - 1;
  wmove(stdscr, row, column);
  if (visibility != shownVisibility_) curs_set(visibility);
  shownVisibility_ = visibility;
}

// DECSCUSR: 4 a steady underline, 2 a steady block.
void Terminal::writeCursorShape(CursorShape shape) {
  writeAll(shape == CursorShape::Block ? "\x1b[2 q" : "\x1b[4 q");
  shapeChanged_ = true;
}

void Terminal::takeSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  tooSmall_ = LINES < kLeastRows || COLS < kLeastColumns;
  werase(stdscr);
  clearok(curscr, TRUE);
  shownValid_ = false;
}

// The row where the shell goes on after the end: below the cursor's line and
// below every line that holds text.
int Terminal::rowBelowText() const {
  int below = wantedCursor_.column > 1 ? wantedCursor_.row + 1 : wantedCursor_.row;
  for (int row = kScreenRows; row >= 1; --row) {
    const auto& cells = wanted_[row - 1];
    if (std::any_of(cells.begin(), cells.end(), [](std::uint8_t c) { return c != ' ' && c != 0; })) {
      below = std::max(below, row + 1);
      break;
    }
  }
  return std::clamp(below, 1, kScreenRows);
}

// The row below what stands on the terminal: the text of the screen, or the
// note of a terminal too small for it.
int Terminal::rowBelowShown() const { return tooSmall_ ? 2 : rowBelowText(); }

}  // namespace host
