// Taking the terminal over: curses and its modes; and giving it back at the
// end. The output and the input do the rest.

#include "host/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string_view>

#include "host/cursor_style.h"
#include "host/stop_signals.h"
#include "host/terminal_internal.h"
#include "host/terminal_type.h"
#include "host/terminfo_keys.h"

// curses last, without its macros; term.h's capability names are not used
// (capabilities are looked up by their terminfo names).
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace host {
using namespace terminal_internal;

namespace {

// What the strings that enter and leave the alternate screen may hold when
// they do nothing else: the switch itself and the saving of the window title.
constexpr std::string_view kAlternateScreenPieces[] = {
    "\x1b[?1049h", "\x1b[?1049l", "\x1b[?1047h",  "\x1b[?1047l",
    "\x1b[?47h",   "\x1b[?47l",   "\x1b[22;0;0t", "\x1b[23;0;0t",
};

bool onlyAlternateScreen(std::string_view text) {
  while (!text.empty()) {
    const auto piece =
        std::find_if(std::begin(kAlternateScreenPieces), std::end(kAlternateScreenPieces),
                     [&](std::string_view p) { return text.starts_with(p); });
    if (piece == std::end(kAlternateScreenPieces)) return false;
    text.remove_prefix(piece->size());
  }
  return true;
}

// Runs setUp with what curses writes to the terminal caught in a pipe instead;
// returns the bytes. The set-up writes a few hundred bytes at most, far less
// than a pipe holds.
std::string caughtOutput(const std::function<void()>& setUp) {
  int caught[2];
  if (pipe2(caught, O_CLOEXEC) != 0) {
    setUp();
    return {};
  }
  const int terminal = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (terminal < 0 || dup2(caught[1], STDOUT_FILENO) < 0) {
    if (terminal >= 0) ::close(terminal);
    ::close(caught[0]);
    ::close(caught[1]);
    setUp();
    return {};
  }
  setUp();
  dup2(terminal, STDOUT_FILENO);
  ::close(terminal);
  ::close(caught[1]);
  std::string bytes;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(caught[0], buffer, sizeof buffer)) > 0)
    bytes.append(buffer, static_cast<std::size_t>(n));
  ::close(caught[0]);
  return bytes;
}

// Keeps the last screen on the terminal after the end. curses has started by
// switching to the alternate screen and holds the switch, with the rest of its
// set-up, unsent. The strings that enter and leave the alternate screen are
// blanked in curses' own copy of the terminal's description, so that neither a
// resume nor the end switches. Then curses gives the terminal up and takes it
// again, as after a stop, which sends its set-up and a clear. What all this
// writes, with the keypad and cursor set-up, is caught and sent in one write,
// without the switch where the switch is all that string does; elsewhere the
// terminal is switched back at once.
void startOnTheShellScreen(const std::function<void()>& setUp) {
  char* enter = tigetstr(const_cast<char*>("smcup"));
  char* leave = tigetstr(const_cast<char*>("rmcup"));
  const bool known = enter != reinterpret_cast<char*>(-1) && leave != reinterpret_cast<char*>(-1);
  const std::string entering = known && enter ? enter : "";
  const std::string leaving = known && leave ? leave : "";
  if (known && enter) enter[0] = '\0';
  if (known && leave) leave[0] = '\0';
  std::string bytes = caughtOutput([&] {
    endwin();
    wnoutrefresh(stdscr);
    doupdate();
    setUp();
  });
  if (onlyAlternateScreen(entering) && onlyAlternateScreen(leaving)) {
    if (const auto at = bytes.find(entering); !entering.empty() && at != std::string::npos)
      bytes.erase(at, entering.size());
    writeAll(bytes);
  } else {
    writeAll(bytes);
    putTerminfo(leaving.c_str());
  }
  clearok(curscr, TRUE);
}

// The terminal must speak UTF-8 to show code page 437; the bare C locale of a
// shell without LANG is taken as the UTF-8 terminal it almost always is.
void chooseLocale() {
  std::setlocale(LC_CTYPE, "");
  const std::string_view codeset = nl_langinfo(CODESET);
  if (codeset == "ANSI_X3.4-1968" || codeset == "ASCII") std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string_view terminalType() {
  const char* type = std::getenv("TERM");
  return type ? type : "";
}

bool insideTmux() { return terminalType().starts_with("tmux") || std::getenv("TMUX") != nullptr; }

// A "very visible" cursor that is another than the normal one.
bool hasVeryVisibleCursor() {
  const char* veryVisible = capability("cvvis");
  const char* normal = capability("cnorm");
  return veryVisible && *veryVisible && !(normal && std::string_view(veryVisible) == normal);
}

CursorStyle cursorStyleOfTerminal() {
  return chooseCursorStyle(
      {terminalType(), capability("Ss") != nullptr, hasVeryVisibleCursor(), [](const char* name) {
         return static_cast<const char*>(std::getenv(name));
       }});
}

}  // namespace

const char* terminal_internal::capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// Through tputs, which honours the padding a description asks for and never
// lets its "$<5>" reach the screen. Out through stdio, which curses does not
// use, and flushed at once so that the order with curses' own output holds.
void terminal_internal::putTerminfo(const char* text) {
  if (!text) return;
  tputs(text, 1, std::putchar);
  std::fflush(stdout);
}

std::optional<std::string> notATerminal() {
  if (!isatty(STDIN_FILENO)) return "standard input";
  if (!isatty(STDOUT_FILENO)) return "standard output";
  return std::nullopt;
}

Terminal::Terminal() {
  chooseLocale();

  keepShellModes();
  // A type the terminal database lacks: the closest one it holds.
  const std::string asked(terminalType());
  for (const std::string& type : terminalTypeCandidates(asked)) {
    screen_ = newterm(type.c_str(), stdout, stdin);
    if (!screen_) continue;
    if (type != asked) typeNote_ = terminalTypeNote(asked, type);
    break;
  }
  if (!screen_) throw std::runtime_error(unknownTerminalTypeMessage(asked));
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
  input_.open(wake[0], wake[1]);
  input_.useEntryKeys(entryKeysOf(keyStringsOfTerminal()));
  setWakeDescriptor(wake[1]);

  // No meta(): the bytes are read as they come, and its "meta on" string would
  // leave the terminal's Alt key setting the eighth bit after the end.
  // The key decoder reads the bytes itself; keypad() only picks the keypad's
  // mode. Inside tmux it is the transmit mode, or the keypad's Enter would send
  // a LF, which is Ctrl-J. Elsewhere the keypad stays numeric: in transmit mode
  // some terminals (PuTTY) turn its / * - into PF2 to PF4.
  keypadTransmit_ = insideTmux();
  const CursorStyle cursorStyle = cursorStyleOfTerminal();
  startOnTheShellScreen([&] {
    keypad(stdscr, keypadTransmit_ ? TRUE : FALSE);
    output_.start(cursorStyle);
  });

  raw();  // Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q are keys
  noecho();
  nonl();  // Enter gives 13
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  typeahead(-1);  // a queue of typed keys must not cut a present short

  prepareCrashRestore(cursorResetBytes(cursorStyle));
  installHandlers();
  output_.takeSize();
}

Terminal::~Terminal() { restore(); }

void Terminal::restore() {
  if (restored_) return;
  restored_ = true;
  output_.finish();
  delscreen(screen_);
  screen_ = nullptr;
  removeHandlers();
  setWakeDescriptor(-1);
  input_.close();
  forgetShellModes();
}

void Terminal::present(const ScreenCells& cells, CursorState cursor) {
  output_.present(cells, cursor);
}

void Terminal::outputProgress(const ScreenCells& cells, CursorState cursor) {
  output_.outputProgress(cells, cursor);
}

bool Terminal::progressDue() const { return output_.progressDue(); }

void Terminal::beep() { ::beep(); }

std::optional<std::string> Terminal::takenKey(std::optional<std::string> key) {
  if (key) output_.keyTaken();
  return key;
}

std::optional<std::string> Terminal::pollKey() {
  handleSignals();
  return takenKey(input_.pollKey(output_.cursorShown()));
}

std::string Terminal::waitKey() {
  for (;;) {
    handleSignals();
    if (auto key = takenKey(input_.takeKey(output_.cursorShown()))) return *key;
    if (input_.gone()) throw StopSignal{SIGHUP};
    input_.wait(output_.cursorShown());
  }
}

}  // namespace host
