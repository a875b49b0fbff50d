#pragma once
// A command started directly (never through a shell), in a session of its own
// away from the terminal, its standard input a pipe the program writes to, its
// standard output thrown away and its standard error kept for the report. It is always reaped:
// waited for, or killed and then waited for.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace host {

class ChildProcess {
 public:
  // Starts the words as a command looked up in PATH. When it cannot be
  // started, running() is false and startError() tells why (an errno).
  explicit ChildProcess(const std::vector<std::string>& words);
  ~ChildProcess();  // closes the input, waits, and kills what still runs then
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  int startError() const { return startError_; }
  // The write end of its standard input: non-blocking; -1 once closed.
  int input() const { return input_; }
  void closeInput();

  // Bytes written to its input that it has not read yet.
  int unread() const;
  // True once it has ended (reaped); waits at most the time given, and gives
  // up at once when the program is told to stop.
  bool waitForEnd(std::chrono::milliseconds limit);
  bool ended() const { return ended_; }
  // Ended with exit status 0.
  bool succeeded() const;
  // How it ended: "exit status 1", "signal 9 (Killed)".
  std::string endText() const;
  // Ends it at once (SIGKILL) and reaps it.
  void kill();

  // The last part of what it wrote to its standard error, one line.
  std::string errors() const;

 private:
  bool reap(bool block);

  pid_t pid_ = -1;
  int startError_ = 0;
  int input_ = -1;
  int errors_ = -1;
  int endFd_ = -1;  // a descriptor that becomes readable when it ends
  bool ended_ = false;
  int status_ = 0;
};

}  // namespace host
