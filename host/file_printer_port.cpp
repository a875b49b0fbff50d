#include "host/file_printer_port.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "host/stop_signals.h"

namespace host {

FilePrinterPort::FilePrinterPort(std::optional<std::filesystem::path> path,
                                 std::chrono::milliseconds timeLimit)
    : ListingPrinterPort(timeLimit), path_(std::move(path)) {}

FilePrinterPort::~FilePrinterPort() { closeAtTheEnd(); }

// Non-blocking, so that a device or a FIFO nobody reads cannot hang the
// program; a FIFO without a reader is a printer that does not answer in time.
PrinterStatus FilePrinterPort::openListing(int& fd) {
  if (!path_) return PrinterStatus::NoPort;
  const auto deadline = std::chrono::steady_clock::now() + timeLimit();
  for (;;) {
    fd = ::open(path_->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                0644);
    if (fd >= 0) return PrinterStatus::Ready;
    if (errno == EINTR) continue;
    if (errno != ENXIO) return printerStatusOf(errno);
    if (std::chrono::steady_clock::now() >= deadline || pendingStopSignal() != 0)
      return PrinterStatus::Timeout;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

PrinterStatus FilePrinterPort::closeListing(int fd, PrinterStatus status) {
  // A file system that reports a lost write only at the close has lost lines.
  if (::close(fd) != 0 && errno != EINTR && status == PrinterStatus::Ready)
    return printerStatusOf(errno);
  return status;
}

}  // namespace host
