#pragma once
// The disk's system calls, each taken again when a signal interrupted it, so
// that EINTR is never reported as a failure of the disk. A stop signal is the
// one exception: the interrupted call then fails with EINTR at once, and the
// program ends the way the signal asks.

#include <sys/types.h>

namespace host::sys {

int open(const char* path, int flags, mode_t mode = 0);
int openat(int folder, const char* name, int flags, mode_t mode = 0);
int fsync(int fd);
// An interrupted close has closed the descriptor all the same: not a failure.
int close(int fd);
int renameat(int fromFolder, const char* from, int toFolder, const char* to);
int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags);
int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
int symlinkat(const char* text, int folder, const char* name);
int flock(int fd, int operation);

}  // namespace host::sys
