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

// The glyph of each character code in the locale now chosen; '?' where the
// terminal cannot show it in one column.
GlyphBytes glyphsOfLocale() {
  GlyphBytes glyphs;
  for (int code = 0; code < 256; ++code) {
    wchar_t glyph =
        code == 0 ? L' ' : static_cast<wchar_t>(cp437ToUnicode(static_cast<std::uint8_t>(code)));
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    std::size_t size = std::wcrtomb(bytes, glyph, &state);
    if (size == static_cast<std::size_t>(-1) || size > sizeof(Glyph::bytes) || wcwidth(glyph) != 1) {
      bytes[0] = '?';
      size = 1;
    }
    Glyph& cell = glyphs[static_cast<std::size_t>(code)];
    std::copy(bytes, bytes + size, cell.bytes);
    cell.size = static_cast<std::uint8_t>(size);
  }
  return glyphs;
}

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

TerminalOutput::TerminalOutput() = default;
TerminalOutput::~TerminalOutput() = default;

void TerminalOutput::start(CursorStyle cursorStyle) {
  curs_set(0);
  composer_ = std::make_unique<FrameComposer>(frameStringsOfTerminal(), glyphsOfLocale());
  composer_->knowCursorHidden();
  cursorStyle_ = cursorStyle;
  progressFrom_ = Clock::now();
  frame_.reserve(8192);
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
  if (isendwin()) resumeCurses();
  frame_.clear();
  if (tooSmall_) {
    composer_->composeNote(kTooSmallNote, frame_);
  } else {
    composeScreen();
  }
  const CursorShape shape = tooSmall_ ? CursorShape::Hidden : wantedCursor_.shape;
  if (shape != CursorShape::Hidden && shape != shownShape_) composeCursorShape(shape);
  if (shape != CursorShape::Hidden) shownShape_ = shape;
  writeAll(frame_);
  const ShellRow below = shellRow(rowBelowShown(), LINES);
  keepCrashRow(below.row, below.scroll);
}

// The changed cells and the cursor, onto the frame.
void TerminalOutput::composeScreen() {
  // Only where the terminal has no shapes of its own is the block the "very
  // visible" cursor.
  const CursorPlace place =
      cursorPlace(wantedCursor_, LINES, cursorStyle_ != CursorStyle::VisibilityStrings);
  // The console's normal cursor string sets its size back to the default.
  if (composer_->compose(wanted_, place, frame_) && cursorStyle_ == CursorStyle::ConsoleCursorSize)
    shownShape_ = CursorShape::Hidden;
}

// After a stop curses takes the terminal again: its set-up strings go out
// once more, and the terminal is cleared.
void TerminalOutput::resumeCurses() {
  werase(stdscr);
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  composer_->screenCleared();
}

// In the terminal's own way; nothing for a terminal that shows one shape.
void TerminalOutput::composeCursorShape(CursorShape shape) {
  const std::string bytes = cursorShapeBytes(cursorStyle_, shape);
  if (bytes.empty()) return;
  frame_ += bytes;
  shapeChanged_ = true;
}

void TerminalOutput::takeSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  tooSmall_ = tooSmallForScreen(LINES, COLS);
  if (composer_) composer_->resize(LINES, COLS);
}

void TerminalOutput::forgetCursor() {
  if (composer_) composer_->forgetCursorVisibility();
  shownShape_ = CursorShape::Hidden;
}

int TerminalOutput::rowBelowShown() const {
  return host::rowBelowShown(tooSmall_, wanted_, wantedCursor_);
}

// The cursor is shown before its shape is set back: the terminal's normal
// cursor string may set a shape of its own. curses is told first, so that its
// end shows the cursor no more (it cannot know what the frames sent).
void TerminalOutput::giveBack() {
  const int below = rowBelowShown();
  const ShellRow shell = shellRow(below, LINES);
  curs_set(1);
  frame_.clear();
  if (composer_) composer_->composeEnd(shell.row, frame_);
  if (shapeChanged_) frame_ += cursorResetBytes(cursorStyle_);
  writeAll(frame_);
  endwin();
  // endwin may have put the cursor on the terminal's last line.
  if (const char* move = capability("cup")) putTerminfo(tiparm(move, shell.row, 0));
  // Text on the terminal's last line (a terminal of 24 rows): it scrolls up one
  // row, or the shell would write over it.
  if (shell.scroll) writeAll("\r\n");
}

void TerminalOutput::finish() {
  if (haveScreen_ && !tooSmall_ && composer_) {
    if (isendwin()) resumeCurses();
    frame_.clear();
    composeScreen();
    writeAll(frame_);
  }
  giveBack();
  finished_ = true;
}

}  // namespace host
