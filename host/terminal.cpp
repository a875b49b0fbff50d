// Taking the terminal over: curses, its modes and the glyph table; and giving
// it back at the end and on a stop.

#include "host/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <stdexcept>
#include <string_view>

#include "host/cp437.h"
#include "host/terminal_internal.h"

// curses last, without its macros; term.h's capability names are not used
// (capabilities are looked up by their terminfo names).
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace host {
using namespace terminal_internal;

namespace {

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

const char* terminal_internal::capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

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

  keepShellModes();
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
  setWakeWrite(wake[1]);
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

  prepareCrashRestore(cursorShapes_);
  installHandlers();
  takeSize();
  progressFrom_ = Clock::now();
  lastByte_ = progressFrom_;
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
  setWakeWrite(-1);
  ::close(wakeRead_);
  forgetShellModes();
}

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

}  // namespace host
