// Preloaded into a test run (LD_PRELOAD): every fsync, fdatasync and rename of
// the process is written, in order, as one line to the file that OAC_SYNC_LOG
// names, and then done as asked.
//
//   fsync /path/of/the/descriptor
//   rename /from/path /to/path

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// The path is read from the descriptor's link in /proc/self/fd. AT_FDCWD is no open descriptor and
// has no such link, so the working folder stands in for it. A failed lookup gives "?", so the call
// still gets its line in the log.
std::string pathOfDescriptor(int fd) {
  if (fd == AT_FDCWD) {
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) ? cwd : "?";
  }
  char target[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "?";
}

// With an absolute name the kernel ignores the folder, so the name is logged as it stands.
std::string pathAt(int folder, const char* name) {
  if (name[0] == '/') return name;
  return pathOfDescriptor(folder) + "/" + name;
}

// When the variable is unset or the log cannot be opened, the line is dropped and the caller's own
// sync or rename still goes ahead.
void note(const std::string& line) {
  const char* log = std::getenv("OAC_SYNC_LOG");
  if (!log) return;
  using OpenFn = int (*)(const char*, int, ...);
  static const auto realOpen = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "open"));
  const int fd = realOpen(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t written = write(fd, text.data(), text.size());
  close(fd);
}

template <typename Fn>
Fn real(const char* name) {
  // RTLD_NEXT searches the libraries after this one. A plain lookup could find the wrapper itself,
  // which would then call itself without end.
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int fsync(int fd) {
  // Noted before the call is made, so a sync that fails is in the log too.
  note("fsync " + pathOfDescriptor(fd));
  static const auto next = real<int (*)(int)>("fsync");
  return next(fd);
}

int fdatasync(int fd) {
  // Logged under the same word as fsync, so the log does not tell the two apart.
  note("fsync " + pathOfDescriptor(fd));
  static const auto next = real<int (*)(int)>("fdatasync");
  return next(fd);
}

int rename(const char* from, const char* to) {
  note("rename " + pathAt(AT_FDCWD, from) + " " + pathAt(AT_FDCWD, to));
  static const auto next = real<int (*)(const char*, const char*)>("rename");
  return next(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  note("rename " + pathAt(fromFolder, from) + " " + pathAt(toFolder, to));
  static const auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
  return next(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  // The flags are passed on but not logged: an exchange of two files reads like a plain rename.
  note("rename " + pathAt(fromFolder, from) + " " + pathAt(toFolder, to));
  static const auto next = real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return next(fromFolder, from, toFolder, to, flags);
}

}  // extern "C"
