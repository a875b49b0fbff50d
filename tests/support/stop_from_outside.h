#pragma once
// A stop that comes from outside while the program waits: SIGTERM sent to this
// process from another thread after a pause.

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace oac::testing {

inline std::thread stopFromOutsideAfter(std::chrono::milliseconds pause) {
  return std::thread([pause] {
    std::this_thread::sleep_for(pause);
    // Blocked here, so that the waiting thread takes it, as the program's one thread would.
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &term, nullptr);
    ::kill(::getpid(), SIGTERM);
  });
}

}  // namespace oac::testing
