#include "console/printer_channel.h"

#include "console/failures.h"

namespace oac {

// Every status the port answers is tested before the next byte goes out; the
// failure names the statement that was printing (or the end of the listing).
void PrinterChannel::check(host::PrinterStatus status, const CallSite& where) const {
  switch (status) {
    case host::PrinterStatus::Ready: return;
    case host::PrinterStatus::OutOfPaper: reportFailure(FailureCode::OutOfPaper, where);
    case host::PrinterStatus::Fault: reportFailure(FailureCode::DeviceFault, where);
    case host::PrinterStatus::Timeout: reportFailure(FailureCode::DeviceTimeout, where);
    case host::PrinterStatus::NoPort: reportFailure(FailureCode::DeviceUnavailable, where);
    case host::PrinterStatus::TooManyFiles: reportFailure(FailureCode::TooManyFiles, where);
  }
  reportFailure(FailureCode::DeviceFault, where);
}

void PrinterChannel::send(std::uint8_t byte) { check(port_.send(byte), statement_); }

void PrinterChannel::writeChar(std::uint8_t code) {
  send(code);
  if (code == 13) {
    send(10);
    column_ = 1;
  } else if (code >= 32) {
    if (column_ == 80) {
      lineEnd();  // the 80th character of a line ends it at once
    } else {
      ++column_;
    }
  }
  // Other control codes go out unchanged and take no column.
}

void PrinterChannel::lineEnd() {
  send(13);
  send(10);
  column_ = 1;
}

void PrinterChannel::endListing(CallSite where) { check(port_.endListing(), where); }

}  // namespace oac
