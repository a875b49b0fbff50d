/*
 * Puts a rescue file on the disk with fixed buffers and direct system calls, without allocating.
 * Paths gathered beforehand by CrashRescuePlaces::add are tried in order by openCrashRescue; its
 * descriptor goes to writeCrashRescue and then to finishCrashRescue, which closes it. The hook and
 * its context are globals, filled by setCrashRescueHook and read by runCrashRescueHook.
 */
#include "host/crash_rescue.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {
namespace {

// The hook the crash handler calls; a handler forces it to be a global.
CrashRescueHook crashHook = nullptr;
const void* crashContext = nullptr;

// text, then ".n" when n > 0, into out; false when it does not fit.
bool numberedName(const char* text, int n, char* out, std::size_t room) {
  const std::size_t length = std::strlen(text);
  // The longest addition, ".99" and the closing zero, takes four bytes; asking for five leaves one
  // to spare.
  if (length + 5 > room) return false;
  std::memcpy(out, text, length);
  std::size_t at = length;
  if (n > 0) {
    out[at++] = '.';
    // n must stay below 100, as the tens are written as one digit: 7 gives ".7", 42 gives ".42".
    if (n >= 10) out[at++] = static_cast<char>('0' + n / 10);
    out[at++] = static_cast<char>('0' + n % 10);
  }
  out[at] = '\0';
  return true;
}

// The folder of a path, made when missing (one level), for its owner only.
void makeFolderOf(const char* path) {
  char folder[PATH_MAX];
  const char* slash = std::strrchr(path, '/');
  if (!slash || slash == path || static_cast<std::size_t>(slash - path) >= sizeof folder) return;
  std::memcpy(folder, path, static_cast<std::size_t>(slash - path));
  folder[slash - path] = '\0';
  ::mkdir(folder, 0700);
}

}  // namespace

void CrashRescuePlaces::add(const char* path) {
  // A path that is too long, or one place too many, is dropped without a word, so the copy below
  // fits.
  if (count == kMostPlaces || std::strlen(path) + 1 > sizeof paths[0]) return;
  std::strcpy(paths[count++], path);
}

int openCrashRescue(const CrashRescuePlaces& places, char* name, std::size_t nameRoom, int& place) {
  for (place = 0; place < places.count; ++place) {
    if (place > 0) makeFolderOf(places.paths[place]);
    for (int n = 0; n < 100; ++n) {
      if (!numberedName(places.paths[place], n, name, nameRoom)) break;
      int fd = -1;
      for (int tries = 0; tries < 10; ++tries) {
        // O_EXCL makes the open fail on a name already there, a symbolic link included, so nothing
        // is overwritten.
        fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EINTR) break;
      }
      if (fd >= 0) return fd;
      if (errno != EEXIST) break;  // this place does not take it: the next one
    }
  }
  return -1;
}

bool writeCrashRescue(int fd, const char* bytes, std::size_t size) {
  int idle = 0;
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written > 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
      idle = 0;
      continue;
    }
    // Interrupted, refused-for-now and zero-byte writes are tried again; the 101st in a row
    // without progress gives up.
    if ((written < 0 && errno != EINTR && errno != EAGAIN) || ++idle > 100) return false;
  }
  return true;
}

bool finishCrashRescue(int fd) {
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

void showCrashNotice(const char* text, const char* more) {
  writeCrashRescue(STDOUT_FILENO, text, std::strlen(text));
  writeCrashRescue(STDOUT_FILENO, more, std::strlen(more));
  writeCrashRescue(STDOUT_FILENO, "\r\n", 2);
}

void setCrashRescueHook(CrashRescueHook hook, const void* context) {
  crashHook = nullptr;
  crashContext = context;
  crashHook = hook;
}

void runCrashRescueHook() {
  if (const CrashRescueHook hook = crashHook) hook(crashContext);
}

}  // namespace host
