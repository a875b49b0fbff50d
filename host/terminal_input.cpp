// Reading the keyboard: the wait for bytes or a signal, the key decoder, and
// the delay that tells a lone Escape from the start of a sequence.

#include "host/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

// curses last, without its macros.
#define NCURSES_NOMACROS
#include <curses.h>

namespace host {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kDefaultEscapeDelay{25};

}  // namespace

std::chrono::milliseconds escapeDelayFrom(const char* text) {
  if (text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The whole text must be the number: "25ms" stops at the m and gets the default, as do "" and
    // "0". A value too large for long comes back as LONG_MAX and fails the range test.
    if (end != text && *end == '\0' && value > 0 && value <= 10000)
      return std::chrono::milliseconds(value);
  }
  return kDefaultEscapeDelay;
}

TerminalInput::TerminalInput() : escapeDelay_(escapeDelayFrom(std::getenv("ESCDELAY"))) {}

void TerminalInput::open(int wakeRead, int wakeWrite) {
  wakeRead_ = wakeRead;
  wakeWrite_ = wakeWrite;
  lastByte_ = Clock::now();
}

void TerminalInput::close() {
  for (int* fd : {&wakeRead_, &wakeWrite_}) {
    // Terminal::restore takes the write end away from the signal handlers before this runs. The -1
    // left behind makes a second close() do nothing.
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

void TerminalInput::takeKeys(const std::vector<DecodedKey>& keys, bool lineTyped) {
  for (const DecodedKey& key : keys) {
    if (key == kUnmappable) {
      if (lineTyped) ::beep();
      continue;
    }
    keys_.push(key);
  }
}

void TerminalInput::resolveEscapeDelay(bool lineTyped) {
  // With a delay of 25 ms, an Esc read 10 ms ago stays pending; from 25 ms on the decoder must
  // settle it as it stands.
  if (decoder_.pending() && Clock::now() - lastByte_ >= escapeDelay_)
    takeKeys(decoder_.timeout(), lineTyped);
}

// Waits up to timeoutMs (-1: without end) for bytes from the keyboard or a
// signal, and decodes what came.
void TerminalInput::read(int timeoutMs, bool lineTyped) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
  // A signal that interrupts poll returns here like a timeout; the caller's loop then looks at the
  // signals.
  if (::poll(fds, 2, timeoutMs) <= 0) return;
  if (fds[1].revents & POLLIN) {
    char drain[64];
    // Emptied fully, or the next poll would return at once. The loop ends only because the pipe is
    // non-blocking.
    while (::read(wakeRead_, drain, sizeof drain) > 0) {
    }
  }
  if (fds[0].revents & POLLIN) {
    char bytes[4096];
    const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n > 0) {
      lastByte_ = Clock::now();
      takeKeys(decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(n))), lineTyped);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      gone_ = true;
    }
  } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    gone_ = true;
  }
}

std::optional<std::string> TerminalInput::pollKey(bool lineTyped) {
  // Keys queued before the keyboard went are still handed out.
  if (!gone_) read(0, lineTyped);
  return takeKey(lineTyped);
}

std::optional<std::string> TerminalInput::takeKey(bool lineTyped) {
  resolveEscapeDelay(lineTyped);
  return keys_.pop();
}

void TerminalInput::wait(bool lineTyped) {
  int timeoutMs = -1;
  if (decoder_.pending()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        escapeDelay_ - (Clock::now() - lastByte_));
    // Rounding down turns 0.7 ms left into 0, which would make poll spin, and a delay already over
    // gives a negative number, which poll takes as endless; hence at least 1.
    timeoutMs = static_cast<int>(std::max<long long>(left.count(), 1));
  }
  read(timeoutMs, lineTyped);
}

}  // namespace host
