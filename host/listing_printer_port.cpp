#include "host/listing_printer_port.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/key_source.h"
#include "host/stop_signals.h"

namespace host {
namespace {

// A line longer than this (control codes do not move the printer's column) is
// written in parts.
constexpr std::size_t kLongestHeldLine = 4096;

using Clock = std::chrono::steady_clock;

// Writes all of bytes to the non-blocking descriptor; a destination that takes
// nothing for the time limit is a time-out. done tells how much went out.
PrinterStatus writeWithin(int fd, const std::string& bytes, std::chrono::milliseconds limit,
                          std::size_t& done) {
  done = 0;
  auto deadline = Clock::now() + limit;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
      deadline = Clock::now() + limit;
      continue;
    }
    if (pendingStopSignal() != 0) return PrinterStatus::Timeout;  // the caller throws the stop
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return printerStatusOf(errno);
    // The destination does not take more now: wait until it does, within the limit.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd device{fd, POLLOUT, 0};
    if (left.count() <= 0) return PrinterStatus::Timeout;
    const int ready = ::poll(&device, 1, static_cast<int>(left.count()));
    if (ready == 0) return PrinterStatus::Timeout;
    if (ready < 0 && errno != EINTR) return printerStatusOf(errno);
  }
  return PrinterStatus::Ready;
}

}  // namespace

PrinterStatus printerStatusOf(int error) {
  switch (error) {
    case EMFILE:
    case ENFILE:
      return PrinterStatus::TooManyFiles;
    case ENOSPC:
    case EDQUOT:
      return PrinterStatus::OutOfPaper;
    default:
      return PrinterStatus::Fault;
  }
}

PrinterStatus ListingPrinterPort::open() {
  if (fd_ >= 0) return PrinterStatus::Ready;
  guard_.emplace();
  int fd = -1;
  const PrinterStatus opened = openListing(fd);
  if (opened != PrinterStatus::Ready) {
    guard_.reset();
    throwIfStopped();  // the open gave up waiting for a device
    return opened;
  }
  fd_ = fd;
  return PrinterStatus::Ready;
}

PrinterStatus ListingPrinterPort::send(std::uint8_t byte) {
  if (const PrinterStatus opened = open(); opened != PrinterStatus::Ready) return opened;
  held_.push_back(static_cast<char>(byte));
  if (byte == '\n' || held_.size() >= kLongestHeldLine) return writeHeld();
  return PrinterStatus::Ready;
}

PrinterStatus ListingPrinterPort::sendBytes(std::string_view bytes, std::size_t& taken) {
  taken = 0;
  if (bytes.empty()) return PrinterStatus::Ready;
  if (const PrinterStatus opened = open(); opened != PrinterStatus::Ready) return opened;
  if (const PrinterStatus written = writeHeld(); written != PrinterStatus::Ready) return written;
  std::string out(bytes);
  encode(out);
  std::size_t done = 0;
  const PrinterStatus status = writeWithin(fd_, out, timeLimit_, done);
  if (status == PrinterStatus::Ready) {
    taken = bytes.size();
    return status;
  }
  taken = failingByte(bytes, done);
  const PrinterStatus failed = fail(status);
  throwIfStopped();
  return failed;
}

// Byte by byte, a line went out at its LF (or when it reached the longest
// held line): the failure belongs to the end of the line holding the first
// byte that did not go out.
std::size_t ListingPrinterPort::failingByte(std::string_view bytes, std::size_t written) const {
  std::size_t at = 0;
  for (std::size_t out = 0; at < bytes.size(); ++at) {
    std::string one(1, bytes[at]);
    encode(one);
    out += one.size();
    if (out > written) break;
  }
  std::size_t lineStart = bytes.rfind('\n', at == 0 ? 0 : at - 1);
  lineStart = lineStart == std::string_view::npos || at == 0 ? 0 : lineStart + 1;
  const std::size_t lineEnd = bytes.find('\n', at);
  const std::size_t end = std::min(lineEnd == std::string_view::npos ? bytes.size() - 1 : lineEnd,
                                   lineStart + kLongestHeldLine - 1);
  return std::min(std::max(end, at), bytes.size() - 1);
}

PrinterStatus ListingPrinterPort::endListing() {
  if (fd_ < 0) return PrinterStatus::Ready;
  const PrinterStatus written = writeHeld();
  if (written != PrinterStatus::Ready) return written;
  const int fd = fd_;
  fd_ = -1;
  const PrinterStatus closed = closeListing(fd, PrinterStatus::Ready);
  guard_.reset();
  throwIfStopped();  // the close gave up waiting for the job
  return closed;
}

PrinterStatus ListingPrinterPort::writeHeld() {
  if (held_.empty()) return PrinterStatus::Ready;
  encode(held_);
  std::size_t done = 0;
  const PrinterStatus status = writeWithin(fd_, held_, timeLimit_, done);
  held_.clear();
  if (status == PrinterStatus::Ready) return status;
  const PrinterStatus failed = fail(status);
  throwIfStopped();
  return failed;
}

// A failed listing is closed at once: the program is about to end, and the
// destination must not wait for bytes that will never come.
PrinterStatus ListingPrinterPort::fail(PrinterStatus status) {
  const int fd = fd_;
  fd_ = -1;
  const PrinterStatus closed = closeListing(fd, status);
  guard_.reset();
  return closed;
}

// Never throws: it runs in a destructor, on the way out of the program.
void ListingPrinterPort::closeAtTheEnd() {
  try {
    endListing();
  } catch (const StopSignal&) {
  }
}

}  // namespace host
