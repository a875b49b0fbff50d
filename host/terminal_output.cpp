// Presenting the screen model on the terminal: the cells, the cursor and its
// shape, and the note of a terminal too small for the screen.

#include "host/terminal_output.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwchar>
#include <string>

#include "host/cp437.h"
#include "host/stop_signals.h"
#include "host/terminal_internal.h"
#include "host/terminal_layout.h"

// curses last, without its macros.
#define NCURSES_NOMACROS
#include <curses.h>

namespace host {
using namespace terminal_internal;

namespace {

// Long output is shown at most this often.
constexpr auto kProgressInterval = std::chrono::milliseconds(30);

}  // namespace

void terminal_internal::writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    // A terminal that takes nothing more holds up no stop from outside.
    if (n < 0 && errno == EINTR && !pendingStopSignal()) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

struct GlyphCells {
  cchar_t cells[256];
};

TerminalOutput::TerminalOutput() : glyphCells_(std::make_unique<GlyphCells>()) {}
TerminalOutput::~TerminalOutput() = default;

void TerminalOutput::chooseGlyphs() {
  for (int code = 0; code < 256; ++code) {
    wchar_t glyph =
        code == 0 ? L' ' : static_cast<wchar_t>(cp437ToUnicode(static_cast<std::uint8_t>(code)));
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    if (std::wcrtomb(bytes, glyph, &state) == static_cast<std::size_t>(-1) || wcwidth(glyph) != 1)
      glyph = L'?';
    const wchar_t text[2] = {glyph, L'\0'};
    setcchar(&glyphCells_->cells[code], text, A_NORMAL, 0, nullptr);
  }
}

void TerminalOutput::start(CursorStyle cursorStyle) {
  curs_set(0);
  shownVisibility_ = 0;
  cursorStyle_ = cursorStyle;
  progressFrom_ = Clock::now();
}

void TerminalOutput::present(const ScreenCells& cells, CursorState cursor) {
  wanted_ = cells;
  wantedCursor_ = cursor;
  haveScreen_ = true;
  show();
}

// Long output shows a frame once it has run for the interval since the key
// that started it, or since the last frame; output shorter than that shows
// only the frame of the next key wait.
// The clock is looked at on every eighth question only: long output asks at
// every line end, and eight lines take far less than the interval.
bool TerminalOutput::progressDue() const {
  if (++progressQuestions_ % 8 != 0) return false;
  return intervalPassed();
}

bool TerminalOutput::intervalPassed() const {
  return Clock::now() - progressFrom_ >= kProgressInterval;
}

void TerminalOutput::outputProgress(const ScreenCells& cells, CursorState cursor) {
  if (!intervalPassed()) return;
  present(cells, cursor);
}

void TerminalOutput::keyTaken() { progressFrom_ = Clock::now(); }

void TerminalOutput::showAgain() {
  if (haveScreen_) show();
}

void TerminalOutput::show() {
  progressFrom_ = Clock::now();
  if (finished_) return;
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
  if (shape != CursorShape::Hidden && shape != shownShape_) writeCursorShape(shape);
  if (shape != CursorShape::Hidden) shownShape_ = shape;
  const ShellRow below = shellRow(rowBelowShown(), LINES);
  keepCrashRow(below.row, below.scroll);
}

// Each run of changed cells goes into curses' window at once. The glyphs are
// all one column wide and none is a control code, so they are put in place
// as they stand, the last corner included.
void TerminalOutput::drawCells() {
  const int rows = std::min(LINES, kScreenRows);
  forEachChangedRun(wanted_, shown_, shownValid_, rows, [&](int row, int column, int length) {
    const std::uint8_t* codes = wanted_[row].data() + column;
    std::copy(codes, codes + length, shown_[row].data() + column);
    // A run of printable ASCII, most of any screen, goes as narrow cells: the
    // same cells, without curses' look at each one's width.
    if (std::all_of(codes, codes + length, [](std::uint8_t c) { return c >= 32 && c < 127; })) {
      chtype narrow[kScreenColumns];
      std::copy(codes, codes + length, narrow);
      mvwaddchnstr(stdscr, row, column, narrow, length);
      return;
    }
    cchar_t run[kScreenColumns];
    for (int i = 0; i < length; ++i) run[i] = glyphCells_->cells[codes[i]];
    mvwadd_wchnstr(stdscr, row, column, run, length);
  });
  shownValid_ = true;
}

void TerminalOutput::drawTooSmallNote() {
  werase(stdscr);
  mvwaddnstr(stdscr, 0, 0, kTooSmallNote.data(), std::min<int>(COLS, kTooSmallNote.size()));
  shownValid_ = false;
  if (shownVisibility_ != 0) curs_set(0);
  shownVisibility_ = 0;
}

void TerminalOutput::placeCursor() {
  // Only where the terminal has no shapes of its own is the block the "very
  // visible" cursor.
  const CursorPlace place =
      cursorPlace(wantedCursor_, LINES, cursorStyle_ != CursorStyle::VisibilityStrings);
  wmove(stdscr, place.row, place.column);
  if (place.visibility != shownVisibility_) {
    curs_set(place.visibility);
    // The console's normal cursor string sets its size back to the default.
    if (cursorStyle_ == CursorStyle::ConsoleCursorSize) shownShape_ = CursorShape::Hidden;
  }
  shownVisibility_ = place.visibility;
}

// In the terminal's own way; nothing for a terminal that shows one shape.
void TerminalOutput::writeCursorShape(CursorShape shape) {
  const std::string bytes = cursorShapeBytes(cursorStyle_, shape);
  if (bytes.empty()) return;
  writeAll(bytes);
  shapeChanged_ = true;
}

void TerminalOutput::takeSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  tooSmall_ = tooSmallForScreen(LINES, COLS);
  werase(stdscr);
  clearok(curscr, TRUE);
  shownValid_ = false;
}

void TerminalOutput::forgetCursor() {
  shownVisibility_ = -1;
  shownShape_ = CursorShape::Hidden;
}

int TerminalOutput::rowBelowShown() const {
  return host::rowBelowShown(tooSmall_, wanted_, wantedCursor_);
}

void TerminalOutput::giveBack() {
  const int below = rowBelowShown();
  const ShellRow shell = shellRow(below, LINES);
  wmove(stdscr, shell.row, 0);
  curs_set(1);
  wnoutrefresh(stdscr);
  doupdate();
  if (shapeChanged_) writeAll(cursorResetBytes(cursorStyle_));
  endwin();
  // endwin may have put the cursor on the terminal's last line.
  if (const char* move = capability("cup")) putTerminfo(tiparm(move, shell.row, 0));
  // Text on the terminal's last line (a terminal of 24 rows): it scrolls up one
  // row, or the shell would write over it.
  if (shell.scroll) writeAll("\r\n");
}

void TerminalOutput::finish() {
  if (haveScreen_ && !tooSmall_) drawCells();
  giveBack();
  finished_ = true;
}

}  // namespace host
