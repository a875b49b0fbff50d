#include "host/sigpipe_guard.h"

#include <pthread.h>

#include <ctime>

namespace host {

SigpipeGuard::SigpipeGuard() {
  struct sigaction current {};
  // Ignored, or caught by a handler of the program's own: the write returns
  // EPIPE and nothing ends the process.
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler != SIG_DFL) return;
  active_ = true;
  sigemptyset(&pipe_);
  sigaddset(&pipe_, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
}

SigpipeGuard::~SigpipeGuard() {
  if (!active_) return;
  if (!alreadyPending_) {
    const timespec now{0, 0};
    while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

}  // namespace host
