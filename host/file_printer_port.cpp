#include "host/file_printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <ctime>
#include <thread>

namespace host {
namespace {

// A line longer than this (control codes do not move the printer's column) is
// written in parts.
constexpr std::size_t kLongestHeldLine = 4096;

PrinterStatus statusOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return PrinterStatus::OutOfPaper;
    default:
      return PrinterStatus::Fault;
  }
}

using Clock = std::chrono::steady_clock;

// A device or FIFO whose reader went away answers a write with EPIPE and the
// signal SIGPIPE, which would end the process before the failure is reported.
// The signal is held back while writing and taken away if a write raised it.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeGuard() {
    if (!alreadyPending_) {
      const timespec now{0, 0};
      while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  sigset_t pipe_;
  sigset_t old_;
  bool alreadyPending_ = false;
};

}  // namespace

FilePrinterPort::FilePrinterPort(std::optional<std::filesystem::path> path,
                                 std::chrono::milliseconds timeLimit)
    : path_(std::move(path)), timeLimit_(timeLimit) {}

FilePrinterPort::~FilePrinterPort() {
  if (fd_ < 0) return;
  if (!failed_) writeHeld();
  ::close(fd_);
}

// Non-blocking, so that a device or a FIFO nobody reads cannot hang the
// program; a FIFO without a reader is a printer that does not answer in time.
PrinterStatus FilePrinterPort::open() {
  const auto deadline = Clock::now() + timeLimit_;
  for (;;) {
    fd_ = ::open(path_->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd_ >= 0) return PrinterStatus::Ready;
    if (errno == EINTR) continue;
    if (errno != ENXIO) return statusOf(errno);
    if (Clock::now() >= deadline) return PrinterStatus::Timeout;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

PrinterStatus FilePrinterPort::writeHeld() {
  const PrinterStatus status = writeHeldLine();
  if (status != PrinterStatus::Ready) failed_ = true;
  return status;
}

PrinterStatus FilePrinterPort::writeHeldLine() {
  SigpipeGuard guard;
  std::size_t done = 0;
  auto deadline = Clock::now() + timeLimit_;
  while (done < held_.size()) {
    const ssize_t written = ::write(fd_, held_.data() + done, held_.size() - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
      deadline = Clock::now() + timeLimit_;
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      const int error = errno;
      held_.erase(0, done);
      return statusOf(error);
    }
    // The device does not take more now: wait until it does, within the limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd device{fd_, POLLOUT, 0};
    if (left.count() <= 0 || ::poll(&device, 1, static_cast<int>(left.count())) == 0) {
      held_.erase(0, done);
      return PrinterStatus::Timeout;
    }
  }
  held_.clear();
  return PrinterStatus::Ready;
}

PrinterStatus FilePrinterPort::send(std::uint8_t byte) {
  if (!path_) return PrinterStatus::NoPort;
  if (fd_ < 0) {
    const PrinterStatus opened = open();
    if (opened != PrinterStatus::Ready) {
      failed_ = true;
      return opened;
    }
  }
  held_.push_back(static_cast<char>(byte));
  if (byte == '\n' || held_.size() >= kLongestHeldLine) return writeHeld();
  return PrinterStatus::Ready;
}

PrinterStatus FilePrinterPort::flush() {
  if (fd_ < 0 || held_.empty()) return PrinterStatus::Ready;
  return writeHeld();
}

}  // namespace host
