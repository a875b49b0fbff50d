// Loaded into the real program with LD_PRELOAD by the end-to-end tests: the
// disk calls on files under OAC_SHIM_FOLDER misbehave as a troubled disk would.
//
//   OAC_SHIM_EINTR=1        every other call of each kind fails with EINTR
//                           (a close has closed the file all the same)
//   OAC_SHIM_STUCK=TEXT     writes to a file whose name holds TEXT never end:
//                           they wait until a signal comes, then fail with EINTR
//   OAC_SHIM_STUCK_MODE=zero  ... or take nothing, for ever
//   OAC_SHIM_REPORT=FILE    at the end, one line per kind: "write 12"
//
// Only descriptors opened by path under the folder are touched, so the
// terminal and everything else work as usual.

#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum Kind { Open, Read, Write, Fsync, Close, Rename, Link, Flock, kKinds };
const char* const kKindNames[kKinds] = {"open",  "read",   "write", "fsync",
                                        "close", "rename", "link",  "flock"};

constexpr int kMostDescriptors = 4096;
bool tracked[kMostDescriptors];
bool stuck[kMostDescriptors];
int interrupted[kKinds];
bool interruptNext[kKinds];

const char* setting(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool underFolder(const char* path) {
  const char* folder = setting("OAC_SHIM_FOLDER");
  return folder && path && std::strncmp(path, folder, std::strlen(folder)) == 0;
}

bool isTracked(int fd) { return fd >= 0 && fd < kMostDescriptors && tracked[fd]; }

void trace(const char* what, const char* path, int fd) {
  if (const char* file = setting("OAC_SHIM_TRACE"))
    if (FILE* out = std::fopen(file, "a")) {
      std::fprintf(out, "%s %s %d\n", what, path ? path : "-", fd);
      std::fclose(out);
    }
}

// True when this call is to fail with EINTR: every other one of its kind.
bool interruptNow(Kind kind) {
  if (!setting("OAC_SHIM_EINTR")) return false;
  interruptNext[kind] = !interruptNext[kind];
  if (!interruptNext[kind]) return false;
  ++interrupted[kind];
  errno = EINTR;
  return true;
}

void track(int fd, const char* path) {
  if (fd < 0 || fd >= kMostDescriptors) return;
  tracked[fd] = true;
  const char* text = setting("OAC_SHIM_STUCK");
  stuck[fd] = text && std::strstr(path, text) != nullptr;
}

// Tracked when opened by a path under the folder, or by a name in a tracked folder.
int opened(int fd, int folder, const char* path) {
  trace("opened", path, fd);
  if (fd >= 0 && (underFolder(path) || (path[0] != '/' && isTracked(folder)))) track(fd, path);
  return fd;
}

__attribute__((destructor)) void report() {
  const char* file = setting("OAC_SHIM_REPORT");
  if (!file) return;
  if (FILE* out = std::fopen(file, "w")) {
    for (int kind = 0; kind < kKinds; ++kind)
      std::fprintf(out, "%s %d\n", kKindNames[kind], interrupted[kind]);
    std::fclose(out);
  }
}

mode_t modeOf(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

// open and open64, once their mode is known.
int openByPath(const char* name, const char* path, int flags, mode_t mode) {
  if (underFolder(path) && interruptNow(Open)) return -1;
  return opened(next<int (*)(const char*, int, ...)>(name)(path, flags, mode), AT_FDCWD, path);
}

// openat and openat64, once their mode is known.
int openInFolder(const char* name, int folder, const char* path, int flags, mode_t mode) {
  const bool ours = underFolder(path) || (path[0] != '/' && isTracked(folder));
  if (ours && interruptNow(Open)) return -1;
  return opened(next<int (*)(int, const char*, int, ...)>(name)(folder, path, flags, mode),
                folder, path);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  return openByPath("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  return openByPath("open64", path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  return openInFolder("openat", folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  return openInFolder("openat64", folder, path, flags, mode);
}

ssize_t read(int fd, void* buffer, size_t size) {
  if (isTracked(fd) && interruptNow(Read)) return -1;
  return next<ssize_t (*)(int, void*, size_t)>("read")(fd, buffer, size);
}

ssize_t write(int fd, const void* buffer, size_t size) {
  if (isTracked(fd) && stuck[fd]) {
    const char* mode = setting("OAC_SHIM_STUCK_MODE");
    if (mode && std::strcmp(mode, "zero") == 0) return 0;
    pause();  // until a signal's handler has run
    errno = EINTR;
    return -1;
  }
  if (isTracked(fd) && interruptNow(Write)) return -1;
  return next<ssize_t (*)(int, const void*, size_t)>("write")(fd, buffer, size);
}

int fsync(int fd) {
  if (isTracked(fd) && interruptNow(Fsync)) return -1;
  return next<int (*)(int)>("fsync")(fd);
}

int close(int fd) {
  const bool ours = isTracked(fd);
  if (ours) tracked[fd] = stuck[fd] = false;
  const int result = next<int (*)(int)>("close")(fd);
  if (ours && result == 0 && interruptNow(Close)) return -1;
  return result;
}

int rename(const char* from, const char* to) {
  if (underFolder(from) && interruptNow(Rename)) return -1;
  return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  if ((isTracked(fromFolder) || underFolder(from)) && interruptNow(Rename)) return -1;
  return next<int (*)(int, const char*, int, const char*)>("renameat")(fromFolder, from, toFolder,
                                                                       to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  if ((isTracked(fromFolder) || underFolder(from)) && interruptNow(Rename)) return -1;
  return next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(
      fromFolder, from, toFolder, to, flags);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  if ((isTracked(fromFolder) || underFolder(from)) && interruptNow(Link)) return -1;
  return next<int (*)(int, const char*, int, const char*, int)>("linkat")(fromFolder, from,
                                                                          toFolder, to, flags);
}

int flock(int fd, int operation) {
  if (isTracked(fd) && interruptNow(Flock)) return -1;
  return next<int (*)(int, int)>("flock")(fd, operation);
}

}  // extern "C"
