/*
 * Each wrapper here except close hands its call, as a lambda, to one retry loop that runs it until
 * it succeeds, fails for a reason other than a signal, or a stop ends the retries. The result and
 * errno reach the caller as the plain call would leave them.
 */
#include "host/system_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "host/stop_signals.h"

namespace host::sys {
namespace {

// While the rescue is written after a stop, a call that keeps being
// interrupted (the stop's timer wakes a call that blocks) gives up this soon.
constexpr auto kLongestRescueWait = std::chrono::milliseconds(300);

template <typename Call>
int again(Call call) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const int result = call();
    // errno counts only after a negative result; a successful call may leave an old EINTR in it.
    if (result >= 0 || errno != EINTR || stopCutsCallsShort()) return result;
    if (rescuingAfterStop() && std::chrono::steady_clock::now() - start >= kLongestRescueWait) {
      // Reading the clock may have changed errno, and the caller must still find EINTR.
      errno = EINTR;
      return result;
    }
  }
}

}  // namespace

int open(const char* path, int flags, mode_t mode) {
  return again([&] { return ::open(path, flags, mode); });
}
int openat(int folder, const char* name, int flags, mode_t mode) {
  return again([&] { return ::openat(folder, name, flags, mode); });
}
int fsync(int fd) {
  return again([&] { return ::fsync(fd); });
}
int close(int fd) {
  // Not taken again: the number may already belong to a file another thread has just opened, which
  // a second close would hit.
  if (::close(fd) == 0 || errno == EINTR) return 0;
  return -1;
}
int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  return again([&] { return ::renameat(fromFolder, from, toFolder, to); });
}
int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  return again([&] { return ::renameat2(fromFolder, from, toFolder, to, flags); });
}
int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  return again([&] { return ::linkat(fromFolder, from, toFolder, to, flags); });
}
int symlinkat(const char* text, int folder, const char* name) {
  return again([&] { return ::symlinkat(text, folder, name); });
}
int flock(int fd, int operation) {
  return again([&] { return ::flock(fd, operation); });
}

}  // namespace host::sys
