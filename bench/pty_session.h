/*
 * Runs a program as the child of a pseudo-terminal and keeps all it writes there in one growing
 * buffer. drain is the only place that reads, so the buffer and the arrival time move together,
 * and waitFor and settle are loops over it. A caller notes the size of output() before send and
 * gives it to waitFor as the start of the search, so that text from an earlier screen does not
 * match. The child is reaped only in the destructor.
 */
#pragma once
// A program started in a pseudo-terminal of 80x25, and what it writes there,
// with the time each piece arrived.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

class PtySession {
 public:
  // Starts argv[0] with the rest as its arguments, in folder.
  PtySession(const std::vector<std::string>& argv, const std::filesystem::path& folder) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    // Taken before the fork, so that a start-up time includes the fork and the exec.
    started_ = Clock::now();
    pid_ = forkpty(&fd_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      // From here on this is the child: it leaves by _exit, which does not flush the stdio buffers
      // copied from the parent.
      if (chdir(folder.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("TMUX");
      std::vector<char*> args;
      // The pointers borrow the strings of argv, and execv needs a null pointer after the last.
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
  }
  ~PtySession() {
    if (pid_ > 0) {
      // The kill comes first, as waitpid would otherwise block on a program that still runs.
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  Clock::time_point started() const { return started_; }
  const std::string& output() const { return output_; }
  // When the last byte read so far arrived.
  Clock::time_point lastByte() const { return lastByte_; }

  // Reads what arrives within the timeout; false at the end of the output.
  bool drain(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    // A timeout is not the end of the output, so it returns true; only a read that brings nothing
    // returns false.
    if (poll(&p, 1, timeoutMs) <= 0) return true;
    char buffer[65536];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    lastByte_ = Clock::now();
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  // Searches the whole buffer from the given offset, so text split between two reads is still
  // found. Returns false at the deadline or at the end of the output.
  bool waitFor(const std::string& text, std::size_t from = 0, int timeoutMs = 5000) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (output_.find(text, from) == std::string::npos) {
      if (Clock::now() > deadline || !drain(20)) return false;
    }
    return true;
  }
  // Reads until nothing arrives for quietMs.
  void settle(int quietMs) {
    for (;;) {
      const std::size_t before = output_.size();
      drain(quietMs);
      // The size is compared because drain returns true for a timeout too; at the end of the
      // output it also stays the same.
      if (output_.size() == before) return;
    }
  }
  void send(const std::string& keys) {
    if (write(fd_, keys.data(), keys.size()) < 0) std::perror("write");
  }

  std::string procFile(const char* name) const {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/" + name);
    return std::string((std::istreambuf_iterator<char>(file)), {});
  }
  // CPU time used so far, in ms.
  double cpuMs() const {
    const std::string text = procFile("stat");
    // The second field is the command name in parentheses, which may itself hold blanks or
    // parentheses, so counting starts after the last one: "42 (a b) S 1" leaves "S 1", and S is
    // field 3.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) utime = std::stol(field);
      if (i == 15) stime = std::stol(field);
    }
    // The fields count clock ticks: at 100 ticks a second, 3 ticks are 30 ms.
    return 1000.0 * static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  // A number from /proc/PID/status ("VmHWM", "voluntary_ctxt_switches", ...).
  long status(const std::string& key) const {
    std::istringstream lines(procFile("status"));
    std::string line;
    // Matches the key only at the start of a line; stol skips the blanks before the number and
    // stops at a unit such as kB.
    while (std::getline(lines, line))
      if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return -1;
  }
  long wakeups() const {
    return status("voluntary_ctxt_switches") + status("nonvoluntary_ctxt_switches");
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string output_;
  Clock::time_point started_;
  Clock::time_point lastByte_;
};

}  // namespace bench
