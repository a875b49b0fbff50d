#pragma once
// A device, FIFO or pipe whose reader went away answers a write with EPIPE and
// the signal SIGPIPE, which would end the process before the failure is
// reported. While a guard lives the signal is held back, and one raised by a
// write is taken away at its end. When SIGPIPE is ignored or caught anyway
// the guard does nothing. One guard covers a whole listing, not each line.

#include <signal.h>

namespace host {

class SigpipeGuard {
 public:
  SigpipeGuard();
  ~SigpipeGuard();
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  bool active_ = false;
  bool alreadyPending_ = false;
  sigset_t pipe_;
  sigset_t old_;
};

}  // namespace host
