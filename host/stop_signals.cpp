#include "host/stop_signals.h"

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

#include "host/key_source.h"

namespace host {
namespace {

// What the handlers share with the program: the note of a stop, and the write
// end of the pipe that wakes the key wait. A handler forces these to be globals.
volatile sig_atomic_t stopSignal = 0;
volatile sig_atomic_t stopTakenUp = 0;
volatile sig_atomic_t wakeWrite = -1;

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT, SIGXCPU};
constexpr int kWriteSignals[] = {SIGPIPE, SIGXFSZ};

void onStop(int signal) {
  if (!stopSignal) stopSignal = signal;
  wakeKeyWait();
}

// A broken pipe or a file-size limit met by a write of our own is raised by
// the kernel in the name of this process: the write returns its error. Sent by
// another process, it is a stop.
void onWriteSignal(int signal, siginfo_t* info, void*) {
  const bool sent =
      info->si_code == SI_USER || info->si_code == SI_QUEUE || info->si_code == SI_TKILL;
  if (sent && info->si_pid != ::getpid()) onStop(signal);
}

// No SA_RESTART: a call blocked when a stop arrives returns EINTR, and its
// loop sees the note.
void handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

template <typename Each>
void forEachStopSignal(Each each) {
  for (int signal : kStopSignals) each(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) each(signal);
}

}  // namespace

void ignoreWriteSignals() {
  for (int signal : kWriteSignals) ::signal(signal, SIG_IGN);
}

void catchStopSignals() {
  forEachStopSignal([](int signal) { handle(signal, onStop); });
  for (int signal : kWriteSignals) {
    struct sigaction action {};
    action.sa_sigaction = onWriteSignal;
    action.sa_flags = SA_SIGINFO;
    sigfillset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

void releaseStopSignals() {
  rescueAfterStopDone();
  forEachStopSignal([](int signal) { ::signal(signal, SIG_DFL); });
  ignoreWriteSignals();
  stopSignal = 0;
  stopTakenUp = 0;
}

int pendingStopSignal() { return stopSignal; }

bool stopCutsCallsShort() { return stopSignal && !stopTakenUp; }

void throwIfStopped() {
  if (stopCutsCallsShort()) throw StopSignal{stopSignal};
}

void takeUpStop() {
  if (stopTakenUp) return;
  stopTakenUp = 1;
  // SIGALRM is a stop signal itself: its handler keeps the first signal's note.
  const itimerval everyTenth{{0, 100'000}, {0, 100'000}};
  ::setitimer(ITIMER_REAL, &everyTenth, nullptr);
}

bool rescuingAfterStop() { return stopSignal && stopTakenUp; }

void rescueAfterStopDone() {
  const itimerval off{};
  if (stopTakenUp) ::setitimer(ITIMER_REAL, &off, nullptr);
}

void setWakeDescriptor(int fd) { wakeWrite = fd; }

void wakeKeyWait() {
  const int saved = errno;
  const char byte = 0;
  if (const int fd = wakeWrite; fd >= 0) {
    [[maybe_unused]] const auto ignored = ::write(fd, &byte, 1);
  }
  errno = saved;
}

}  // namespace host
