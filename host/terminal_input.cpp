// Reading the keyboard: the wait for bytes or a signal, the key decoder, and
// the delay that tells a lone Escape from the start of a sequence.

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "host/terminal.h"
#include "host/terminal_internal.h"

// curses last, without its macros.
#define NCURSES_NOMACROS
#include <curses.h>

namespace host {
using namespace terminal_internal;

void Terminal::takeKeys(const std::vector<DecodedKey>& keys) {
  for (const DecodedKey& key : keys) {
    if (key == kUnmappable) {
      // A typed character the program's character set lacks: refused with the
      // beep while a line is typed (the cursor shows then), ignored at a menu.
      if (wantedCursor_.shape != CursorShape::Hidden) ::beep();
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

// A key handed to the program starts its work: the output throttle counts
// from here, not from the frame shown before the user's pause.
std::optional<std::string> Terminal::takenKey(std::optional<std::string> key) {
  if (key) progressFrom_ = Clock::now();
  return key;
}

std::optional<std::string> Terminal::pollKey() {
  handleSignals();
  if (!inputGone_) readInput(0);
  resolveEscapeDelay();
  return takenKey(keys_.pop());
}

std::string Terminal::waitKey() {
  for (;;) {
    handleSignals();
    resolveEscapeDelay();
    if (auto key = takenKey(keys_.pop())) return *key;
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
