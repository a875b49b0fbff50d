#pragma once
// What the printer ports on the host share: a listing opens its destination (a
// file, a device, the input of a print command) at its first byte and closes
// it when it ends, so that each listing is one job and a file deleted or
// rotated between two listings is made anew. A line is held until its LF and
// written with one system call, within the time limit, so lines already sent
// stay printed when a later one fails. A wait for the destination gives up
// when the program is told to stop: the listing is closed (a print command
// that takes nothing is ended) and host::StopSignal thrown.

#include <chrono>
#include <optional>
#include <string>

#include "host/printer_port.h"
#include "host/sigpipe_guard.h"

namespace host {

class ListingPrinterPort : public PrinterPort {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeLimit{5000};

  explicit ListingPrinterPort(std::chrono::milliseconds timeLimit) : timeLimit_(timeLimit) {}

  PrinterStatus send(std::uint8_t byte) final;
  // All the bytes in one write where the destination takes them; on a failure
  // taken is the byte whose send would have answered it, the end of the line
  // that did not go out whole.
  PrinterStatus sendBytes(std::string_view bytes, std::size_t& taken) final;
  PrinterStatus endListing() final;

 protected:
  // Opens the destination for a listing; on Ready, fd is a non-blocking
  // descriptor to write to.
  virtual PrinterStatus openListing(int& fd) = 0;
  // Closes the descriptor of the listing. status: Ready when every byte went
  // out, else the failure met; the answer is the listing's final status. A
  // wait in it gives up at a stop (host::pendingStopSignal).
  virtual PrinterStatus closeListing(int fd, PrinterStatus status) = 0;
  // The bytes of one held line as the destination takes them.
  virtual void encode(std::string& line) const { (void)line; }

  // The derived port's destructor ends a listing still open (the program ends
  // in the middle of one); what was held goes out first.
  void closeAtTheEnd();

  std::chrono::milliseconds timeLimit() const { return timeLimit_; }

 private:
  PrinterStatus open();
  PrinterStatus writeHeld();
  std::size_t failingByte(std::string_view bytes, std::size_t written) const;
  PrinterStatus fail(PrinterStatus status);

  std::chrono::milliseconds timeLimit_;
  int fd_ = -1;
  std::string held_;
  std::optional<SigpipeGuard> guard_;
};

// The printer status for an errno of a write or an open.
PrinterStatus printerStatusOf(int error);

}  // namespace host
