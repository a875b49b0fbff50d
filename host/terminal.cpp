#include "host/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string_view>

#include "host/cp437.h"

// curses last, without its macros; term.h's capability names are not used
// (capabilities are looked up by their terminfo names).
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

// The smallest terminal the screen fits on: row 25 is always blank.
constexpr int kLeastRows = 24;
constexpr int kLeastColumns = kScreenColumns;
// Long output is shown at most this often.
constexpr auto kProgressInterval = std::chrono::milliseconds(30);
constexpr std::string_view kTooSmallNote = "oac needs a terminal of at least 80x24";
constexpr std::string_view kDefaultCursorShape = "\x1b[0 q";

// --- What the signal handlers share with the program. A handler only sets a
// flag and wakes the key wait through the self-pipe; the wait does the work.
volatile sig_atomic_t stopSignal = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t suspendAsked = 0;
volatile sig_atomic_t continued = 0;
int wakeWrite = -1;

// Written before the handlers are installed, read only by the crash handler:
// what gives a terminal back without curses, in async-signal-safe calls.
termios shellModes;
volatile sig_atomic_t haveShellModes = 0;
char crashRestore[256];
std::size_t crashRestoreLength = 0;
char rowMoves[kScreenRows][32];  // cursor to column 1 of each row
std::size_t rowMoveLengths[kScreenRows] = {};
volatile sig_atomic_t crashRow = 0;  // the row below the last text, from 0
volatile sig_atomic_t crashScroll = 0;  // that row lies below the terminal's last

void wake() {
  const int saved = errno;
  const char byte = 0;
  if (wakeWrite >= 0) {
    [[maybe_unused]] const auto ignored = ::write(wakeWrite, &byte, 1);
  }
  errno = saved;
}

void onStop(int signal) {
  stopSignal = signal;
  wake();
}
void onResize(int) {
  resized = 1;
  wake();
}
void onSuspend(int) {
  suspendAsked = 1;
  wake();
}
void onContinue(int) {
  continued = 1;
  wake();
}

// A crash: give the terminal back as well as can be done here, then die of the
// same signal.
void onCrash(int signal) {
  const int row = crashRow;
  if (row >= 0 && row < kScreenRows && rowMoveLengths[row] > 0) {
    [[maybe_unused]] const auto moved = ::write(STDOUT_FILENO, rowMoves[row], rowMoveLengths[row]);
  }
  if (crashScroll) {
    [[maybe_unused]] const auto scrolled = ::write(STDOUT_FILENO, "\r\n", 2);
  }
  [[maybe_unused]] auto written = ::write(STDOUT_FILENO, crashRestore, crashRestoreLength);
  if (haveShellModes) tcsetattr(STDIN_FILENO, TCSANOW, &shellModes);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

void handle(int signal, void (*handler)(int), int flags = SA_RESTART) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void installHandlers() {
  for (int signal : kStopSignals) handle(signal, onStop);
  for (int signal : kCrashSignals) handle(signal, onCrash, SA_RESETHAND | SA_NODEFER);
  handle(SIGWINCH, onResize);
  handle(SIGTSTP, onSuspend);
  handle(SIGCONT, onContinue);
}

void removeHandlers() {
  for (int signal : kStopSignals) std::signal(signal, SIG_DFL);
  for (int signal : kCrashSignals) std::signal(signal, SIG_DFL);
  for (int signal : {SIGWINCH, SIGTSTP, SIGCONT}) std::signal(signal, SIG_DFL);
}

// A terminfo string, or nothing when the terminal lacks it.
const char* capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

void writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Keeps the last screen on the terminal after the end. The start has already
// switched to the alternate screen; it is left at once, and the strings that
// enter and leave it are blanked in curses' own copy of the terminal's
// description, so that neither a resume nor the end switches again.
void leaveAlternateScreenOnce() {
  char* enter = tigetstr(const_cast<char*>("smcup"));
  char* leave = tigetstr(const_cast<char*>("rmcup"));
  if (enter == reinterpret_cast<char*>(-1) || leave == reinterpret_cast<char*>(-1)) return;
  const std::string leaving = leave ? leave : "";
  if (enter) enter[0] = '\0';
  if (leave) leave[0] = '\0';
  wnoutrefresh(stdscr);
  doupdate();  // sends what curses still holds, the switch to the alternate screen among it
  writeAll(leaving);
  clearok(curscr, TRUE);
}

void append(char* buffer, std::size_t size, std::size_t& length, const char* text) {
  if (!text) return;
  const std::size_t n = std::strlen(text);
  if (length + n > size) return;
  std::memcpy(buffer + length, text, n);
  length += n;
}

// The terminal must speak UTF-8 to show code page 437; the bare C locale of a
// shell without LANG is taken as the UTF-8 terminal it almost always is.
void chooseLocale() {
  std::setlocale(LC_CTYPE, "");
  const std::string_view codeset = nl_langinfo(CODESET);
  if (codeset == "ANSI_X3.4-1968" || codeset == "ASCII") std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::chrono::milliseconds escapeDelayFromEnvironment() {
  // ESCDELAY, as curses programs take it, in milliseconds.
  if (const char* text = std::getenv("ESCDELAY")) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && value > 0 && value <= 10000) return std::chrono::milliseconds(value);
  }
  return std::chrono::milliseconds(25);
}

std::string_view terminalType() {
  const char* type = std::getenv("TERM");
  return type ? type : "";
}

bool insideTmux() { return terminalType().starts_with("tmux") || std::getenv("TMUX") != nullptr; }

bool terminalTakesCursorShapes() {
  return capability("Ss") || terminalType().starts_with("xterm") || insideTmux();
}

}  // namespace

std::optional<std::string> notATerminal() {
  if (!isatty(STDIN_FILENO)) return "standard input";
  if (!isatty(STDOUT_FILENO)) return "standard output";
  return std::nullopt;
}

Terminal::Terminal() : escapeDelay_(escapeDelayFromEnvironment()) {
  chooseLocale();
  for (int code = 0; code < 256; ++code) {
    wchar_t glyph = code == 0 ? L' ' : static_cast<wchar_t>(cp437ToUnicode(static_cast<std::uint8_t>(code)));
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    if (std::wcrtomb(bytes, glyph, &state) == static_cast<std::size_t>(-1) || wcwidth(glyph) != 1) glyph = L'?';
    glyphs_[code] = glyph;
  }

  if (tcgetattr(STDIN_FILENO, &shellModes) == 0) haveShellModes = 1;
  screen_ = newterm(nullptr, stdout, stdin);
  if (!screen_) throw std::runtime_error("unknown terminal type");
  // The screen is drawn by moving the cursor; on a terminal that cannot (dumb)
  // nothing would show.
  std::string failure;
  if (!capability("cup"))
    failure = "the terminal type \"" + std::string(terminalType()) + "\" cannot move the cursor";
  int wake[2] = {-1, -1};
  if (failure.empty() && pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) failure = "cannot create a pipe";
  if (!failure.empty()) {
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    throw std::runtime_error(failure);
  }
  wakeRead_ = wake[0];
  wakeWrite = wake[1];
  leaveAlternateScreenOnce();

  raw();  // Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q are keys
  noecho();
  nonl();  // Enter gives 13
  // No meta(): the bytes are read as they come, and its "meta on" string would
  // leave the terminal's Alt key setting the eighth bit after the end.
  // The key decoder reads the bytes itself; keypad() only picks the keypad's
  // mode. Inside tmux it is the transmit mode, or the keypad's Enter would send
  // a LF, which is Ctrl-J. Elsewhere the keypad stays numeric: in transmit mode
  // some terminals (PuTTY) turn its / * - into PF2 to PF4.
  keypadTransmit_ = insideTmux();
  keypad(stdscr, keypadTransmit_ ? TRUE : FALSE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  typeahead(-1);  // a queue of typed keys must not cut a present short
  curs_set(0);
  shownVisibility_ = 0;
  cursorShapes_ = terminalTakesCursorShapes();

  append(crashRestore, sizeof crashRestore, crashRestoreLength, capability("sgr0"));
  append(crashRestore, sizeof crashRestore, crashRestoreLength, capability("cnorm"));
  append(crashRestore, sizeof crashRestore, crashRestoreLength, capability("rmkx"));
  if (cursorShapes_) append(crashRestore, sizeof crashRestore, crashRestoreLength, kDefaultCursorShape.data());
  if (const char* move = capability("cup")) {
    for (int row = 0; row < kScreenRows; ++row) {
      const char* text = tiparm(move, row, 0);
      if (!text) continue;
      std::size_t length = 0;
      append(rowMoves[row], sizeof rowMoves[row], length, text);
      rowMoveLengths[row] = length;
    }
  }

  installHandlers();
  takeSize();
  lastPresent_ = Clock::now();
  lastByte_ = lastPresent_;
}

Terminal::~Terminal() { restore(); }

void Terminal::restore() {
  if (restored_) return;
  restored_ = true;
  if (haveScreen_ && !tooSmall_) drawCells();
  giveBack();
  delscreen(screen_);
  screen_ = nullptr;
  removeHandlers();
  wakeWrite = -1;
  ::close(wakeRead_);
  haveShellModes = 0;
}

// --- Output

void Terminal::present(const ScreenCells& cells, CursorState cursor) {
  wanted_ = cells;
  wantedCursor_ = cursor;
  haveScreen_ = true;
  show();
}

void Terminal::outputProgress(const ScreenCells& cells, CursorState cursor) {
  if (Clock::now() - lastPresent_ < kProgressInterval) return;
  present(cells, cursor);
}

void Terminal::beep() { ::beep(); }

void Terminal::show() {
  lastPresent_ = Clock::now();
  if (restored_) return;
  if (resized) {
    resized = 0;
    takeSize();
  }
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
  crashRow = std::min(below, LINES) - 1;
  crashScroll = below > LINES;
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

// Gives the terminal to the shell with the last screen on it, the cursor shown
// at column 1 of the row below the text, where the shell goes on.
void Terminal::giveBack() {
  const int below = rowBelowShown();
  const int row = std::max(std::min(below, LINES) - 1, 0);
  wmove(stdscr, row, 0);
  curs_set(1);
  wnoutrefresh(stdscr);
  doupdate();
  if (shapeChanged_) writeAll(kDefaultCursorShape);
  endwin();
  // endwin may have put the cursor on the terminal's last line.
  if (const char* move = capability("cup"))
    if (const char* text = tiparm(move, row, 0)) writeAll(text);
  // Text on the terminal's last line (a terminal of 24 rows): it scrolls up one
  // row, or the shell would write over it.
  if (below > LINES) writeAll("\r\n");
}

// --- Input

void Terminal::takeKeys(const std::vector<DecodedKey>& keys) {
  for (const DecodedKey& key : keys) {
    if (key == kUnmappable) {
      ::beep();  // a typed character the program's character set lacks
      continue;
    }
    keys_.push(key);
  }
}

void Terminal::resolveEscapeDelay() {
  if (decoder_.pending() && Clock::now() - lastByte_ >= escapeDelay_) takeKeys(decoder_.timeout());
}

// Waits up to timeoutMs (-1: without end) for bytes from the keyboard or a
// signal, and decodes what came.
void Terminal::readInput(int timeoutMs) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
  if (::poll(fds, 2, timeoutMs) <= 0) return;
  if (fds[1].revents & POLLIN) {
    char drain[64];
    while (::read(wakeRead_, drain, sizeof drain) > 0) {
    }
  }
  if (fds[0].revents & POLLIN) {
    char bytes[4096];
    const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n > 0) {
      lastByte_ = Clock::now();
      takeKeys(decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(n))));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      inputGone_ = true;
    }
  } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    inputGone_ = true;
  }
}

void Terminal::handleSignals() {
  if (stopSignal) throw StopSignal{stopSignal};
  if (suspendAsked) {
    suspendAsked = 0;
    suspend();
  }
  if (continued) {
    continued = 0;
    // The shell may have changed the modes while the program was stopped, and
    // the end of curses before the stop took the keypad out of its transmit mode.
    reset_prog_mode();
    keypad(stdscr, keypadTransmit_ ? TRUE : FALSE);
    takeSize();
    if (haveScreen_) show();
  }
  if (resized && haveScreen_) show();
}

// Ctrl-Z is a key; this is a stop asked from outside (SIGTSTP). The terminal is
// given back until the shell continues the program.
void Terminal::suspend() {
  giveBack();
  std::signal(SIGTSTP, SIG_DFL);
  std::raise(SIGTSTP);
  // Continued.
  handle(SIGTSTP, onSuspend);
  reset_prog_mode();
  shownVisibility_ = -1;
  shownShape_ = CursorShape::Hidden;
  continued = 1;
}

std::optional<std::string> Terminal::pollKey() {
  handleSignals();
  if (!inputGone_) readInput(0);
  resolveEscapeDelay();
  return keys_.pop();
}

std::string Terminal::waitKey() {
  for (;;) {
    handleSignals();
    resolveEscapeDelay();
    if (auto key = keys_.pop()) return *key;
    // The keyboard is gone (the terminal hung up): nothing can come any more.
    if (inputGone_) throw StopSignal{SIGHUP};
    int timeoutMs = -1;
    if (decoder_.pending()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          escapeDelay_ - (Clock::now() - lastByte_));
      timeoutMs = static_cast<int>(std::max<long long>(left.count(), 1));
    }
    readInput(timeoutMs);
  }
}

}  // namespace host
