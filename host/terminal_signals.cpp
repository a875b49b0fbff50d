// The signal handlers, the flags they set and the crash path, and what the
// key wait does about the signals once it wakes.

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <string_view>

#include "host/crash_rescue.h"
#include "host/stop_signals.h"
#include "host/terminal.h"
#include "host/terminal_internal.h"

// curses last, without its macros; term.h's capability names are not used
// (capabilities are looked up by their terminfo names).
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace host::terminal_internal {
namespace {

// --- What the signal handlers share with the program. A handler only sets a
// flag and wakes the key wait through the self-pipe; the wait does the work.
// (The stop signals' note lives in host/stop_signals.cpp.)
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t suspendAsked = 0;
volatile sig_atomic_t continued = 0;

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

void onResize(int) {
  resized = 1;
  wakeKeyWait();
}
void onSuspend(int) {
  suspendAsked = 1;
  wakeKeyWait();
}
void onContinue(int) {
  continued = 1;
  wakeKeyWait();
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
  // The terminal first: the rescue reads records that may be what crashed.
  runCrashRescueHook();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

void handle(int signal, void (*handler)(int), int flags = SA_RESTART) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void append(char* buffer, std::size_t size, std::size_t& length, std::string_view text) {
  if (length + text.size() > size) return;
  std::memcpy(buffer + length, text.data(), text.size());
  length += text.size();
}

// A terminfo string as tputs gives it out, its padding honoured: the crash
// handler cannot call tputs itself. tputs takes no context, so its output is
// gathered here, only while the crash path is prepared.
std::string* expanding = nullptr;
int gather(int c) {
  expanding->push_back(static_cast<char>(c));
  return c;
}
std::string expanded(const char* text) {
  std::string bytes;
  if (!text) return bytes;
  expanding = &bytes;
  tputs(text, 1, gather);
  expanding = nullptr;
  return bytes;
}

}  // namespace

void keepShellModes() {
  if (tcgetattr(STDIN_FILENO, &shellModes) == 0) haveShellModes = 1;
}

void forgetShellModes() { haveShellModes = 0; }

void prepareCrashRestore(std::string_view cursorReset) {
  crashRestoreLength = 0;
  append(crashRestore, sizeof crashRestore, crashRestoreLength, expanded(capability("sgr0")));
  append(crashRestore, sizeof crashRestore, crashRestoreLength, expanded(capability("cnorm")));
  append(crashRestore, sizeof crashRestore, crashRestoreLength, expanded(capability("rmkx")));
  append(crashRestore, sizeof crashRestore, crashRestoreLength, cursorReset);
  if (const char* move = capability("cup")) {
    for (int row = 0; row < kScreenRows; ++row) {
      const char* text = tiparm(move, row, 0);
      if (!text) continue;
      std::size_t length = 0;
      append(rowMoves[row], sizeof rowMoves[row], length, expanded(text));
      rowMoveLengths[row] = length;
    }
  }
}

void installHandlers() {
  catchStopSignals();
  for (int signal : kCrashSignals) handle(signal, onCrash, SA_RESETHAND | SA_NODEFER);
  handle(SIGWINCH, onResize);
  handle(SIGTSTP, onSuspend);
  handle(SIGCONT, onContinue);
}

void removeHandlers() {
  releaseStopSignals();
  for (int signal : kCrashSignals) std::signal(signal, SIG_DFL);
  for (int signal : {SIGWINCH, SIGTSTP, SIGCONT}) std::signal(signal, SIG_DFL);
}

bool takeResized() {
  if (!resized) return false;
  resized = 0;
  return true;
}

void keepCrashRow(int row, bool scroll) {
  crashRow = row;
  crashScroll = scroll;
}

}  // namespace host::terminal_internal

namespace host {
using namespace terminal_internal;

void Terminal::handleSignals() {
  throwIfStopped();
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
    output_.takeSize();
    output_.showAgain();
  }
  if (resized) output_.showAgain();
}

// Ctrl-Z is a key; this is a stop asked from outside (SIGTSTP). The terminal is
// given back until the shell continues the program.
void Terminal::suspend() {
  output_.giveBack();
  std::signal(SIGTSTP, SIG_DFL);
  std::raise(SIGTSTP);
  // Continued: the modes are set again as after any continue.
  handle(SIGTSTP, onSuspend);
  output_.forgetCursor();
  continued = 1;
}

}  // namespace host
