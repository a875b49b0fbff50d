// The signals that end the program from outside are noted, not acted on in
// the handler; a broken pipe or a file-size limit met by a write of the
// program's own only makes that write fail.

#include "host/stop_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "host/key_source.h"

namespace host {
namespace {

// Sends the signal from another process, as a user would.
void sendFromOutside(int signal) {
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    ::kill(parent, signal);
    ::_exit(0);
  }
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

class StopSignals : public ::testing::Test {
 protected:
  void SetUp() override { catchStopSignals(); }
  void TearDown() override { releaseStopSignals(); }
};

TEST_F(StopSignals, ASignalFromOutsideIsNotedAndThrownAsAStop) {
  for (int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                     SIGPIPE, SIGXFSZ, SIGRTMIN + 3}) {
    SCOPED_TRACE(signal);
    releaseStopSignals();
    catchStopSignals();
    ASSERT_EQ(pendingStopSignal(), 0);
    sendFromOutside(signal);
    EXPECT_EQ(pendingStopSignal(), signal);
    try {
      throwIfStopped();
      ADD_FAILURE() << "no stop thrown";
    } catch (const StopSignal& stop) {
      EXPECT_EQ(stop.signal, signal);
    }
  }
}

TEST_F(StopSignals, TheFirstStopIsTheOneThatCounts) {
  sendFromOutside(SIGHUP);
  sendFromOutside(SIGTERM);
  EXPECT_EQ(pendingStopSignal(), SIGHUP);
}

TEST_F(StopSignals, AWriteToABrokenPipeFailsWithEpipeAndStopsNothing) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  errno = 0;
  EXPECT_EQ(::write(ends[1], "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);
  ::close(ends[1]);
  EXPECT_EQ(pendingStopSignal(), 0);
}

// In a child, whose file-size limit does not bind the tests.
TEST_F(StopSignals, AWritePastTheFileSizeLimitFailsWithEfbigAndStopsNothing) {
  char path[] = "/tmp/oac-fsize-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{512, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    char block[1024] = {};
    const ssize_t first = ::write(fd, block, sizeof block);  // cut short at the limit
    errno = 0;
    const ssize_t second = ::write(fd, block, sizeof block);
    ::_exit(first == 512 && second == -1 && errno == EFBIG && pendingStopSignal() == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(fd);
  ::unlink(path);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(WriteSignals, AreIgnoredBeforeTheHandlersAreInstalled) {
  ignoreWriteSignals();
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  EXPECT_EQ(::write(ends[1], "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);
  ::close(ends[1]);
  ::signal(SIGPIPE, SIG_DFL);
  ::signal(SIGXFSZ, SIG_DFL);
}

}  // namespace
}  // namespace host
