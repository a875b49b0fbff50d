#include "host/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "host/stop_signals.h"

extern char** environ;

namespace host {
namespace {

constexpr std::chrono::milliseconds kEndWaitAtTheLast{5000};
// How much of the command's standard error the report shows.
constexpr off_t kErrorsShown = 400;

// A descriptor that becomes readable when the process ends, where the kernel
// has them; without one the waits poll.
int endDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

void closeIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& words) {
  if (words.empty()) {
    startError_ = ENOENT;
    return;
  }
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    startError_ = errno;
    return;
  }
  errors_ = ::memfd_create("oac print command errors", MFD_CLOEXEC);
  if (errors_ < 0) {
    startError_ = errno;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors_, 2);

  // The command starts as from a shell: no signal held back, and none ignored
  // that the program ignores for itself (a write to a closed pipe, say).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN,
                           SIGTTOU, SIGCHLD, SIGALRM, SIGUSR1, SIGUSR2})
    sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // A session of its own: without the terminal, the command can neither
  // write on the screen through /dev/tty nor take the keyboard's signals.
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(pipeFds[0]);
  if (spawned != 0) {
    startError_ = spawned;
    ::close(pipeFds[1]);
    closeIfOpen(errors_);
    return;
  }
  pid_ = pid;
  input_ = pipeFds[1];
  ::fcntl(input_, F_SETFL, ::fcntl(input_, F_GETFL) | O_NONBLOCK);
  endFd_ = endDescriptor(pid_);
}

ChildProcess::~ChildProcess() {
  closeInput();
  if (started() && !ended_ && !waitForEnd(kEndWaitAtTheLast)) kill();
  closeIfOpen(errors_);
  closeIfOpen(endFd_);
}

void ChildProcess::closeInput() { closeIfOpen(input_); }

int ChildProcess::unread() const {
  int count = 0;
  if (input_ < 0 || ::ioctl(input_, FIONREAD, &count) != 0) return 0;
  return count;
}

bool ChildProcess::reap(bool block) {
  if (ended_ || !started()) return true;
  for (;;) {
    const pid_t got = ::waitpid(pid_, &status_, block ? 0 : WNOHANG);
    if (got == pid_) break;
    if (got == 0) return false;
    if (errno == EINTR) continue;
    status_ = 0;  // someone else reaped it: how it ended is not known
    break;
  }
  ended_ = true;
  closeIfOpen(endFd_);
  return true;
}

bool ChildProcess::waitForEnd(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!reap(false)) {
    if (pendingStopSignal() != 0) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (endFd_ >= 0) {
      pollfd end{endFd_, POLLIN, 0};
      ::poll(&end, 1, static_cast<int>(left.count()));
    } else {
      std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(5)));
    }
  }
  return true;
}

bool ChildProcess::succeeded() const {
  return ended_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
}

std::string ChildProcess::endText() const {
  if (WIFEXITED(status_)) return "exit status " + std::to_string(WEXITSTATUS(status_));
  if (WIFSIGNALED(status_))
    return "signal " + std::to_string(WTERMSIG(status_)) + " (" + ::strsignal(WTERMSIG(status_)) +
           ")";
  return "status " + std::to_string(status_);
}

void ChildProcess::kill() {
  if (!started() || ended_) return;
  ::kill(pid_, SIGKILL);
  reap(true);
}

std::string ChildProcess::errors() const {
  struct stat info {};
  if (errors_ < 0 || ::fstat(errors_, &info) != 0 || info.st_size == 0) return {};
  const off_t from = info.st_size > kErrorsShown ? info.st_size - kErrorsShown : 0;
  std::string text(static_cast<std::size_t>(info.st_size - from), '\0');
  const ssize_t got = ::pread(errors_, text.data(), text.size(), from);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  // One line of plain characters: the report goes to the user's terminal.
  std::string line;
  for (const char c : text) {
    const bool plain = static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
    if (plain) line.push_back(c);
    else if (!line.empty() && line.back() != ' ') line.push_back(' ');
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace host
