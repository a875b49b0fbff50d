#pragma once
// The rescue of unsaved changes from inside a crash signal's handler (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT, ...), where nothing may allocate and only
// async-signal-safe calls are allowed. The places are worked out beforehand,
// at each load and save; the handler only opens, writes and closes.

#include <climits>
#include <cstddef>

namespace host {

// Where the rescue goes, in order: beside the data file, then the fallback
// folders; each a full path to which ".rescue" is already appended.
struct CrashRescuePlaces {
  static constexpr int kMostPlaces = 5;
  char paths[kMostPlaces][PATH_MAX] = {};
  int count = 0;
  void add(const char* path);
};

// A new rescue file, opened from inside a signal handler: the first of
// path, path.1, ... path.99 that does not exist, at the first place that takes
// it; 0600, never over a file. Returns the descriptor, or -1; name receives the
// full path, nameRoom characters at most, and place the place's number.
int openCrashRescue(const CrashRescuePlaces& places, char* name, std::size_t nameRoom, int& place);

// Writes all bytes; false when the disk refuses them or makes no progress.
bool writeCrashRescue(int fd, const char* bytes, std::size_t size);
// Brings the file to the disk and closes it.
bool finishCrashRescue(int fd);
// One line on the terminal, under the last screen: text, then more.
void showCrashNotice(const char* text, const char* more);

// What the crash handler calls once the terminal is given back: the rescue of
// the program's records (context), or nothing. Set once the program is built.
using CrashRescueHook = void (*)(const void* context);
void setCrashRescueHook(CrashRescueHook hook, const void* context);
// Called by the crash handler.
void runCrashRescueHook();

}  // namespace host
