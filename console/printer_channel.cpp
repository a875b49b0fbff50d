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

void PrinterChannel::beginStatement(CallSite where) {
  statement_ = where;
  if (!holding_) return;
  // A statement that printed nothing gives its place to the next.
  if (!statements_.empty() && statements_.back().first == held_.size()) statements_.pop_back();
  statements_.emplace_back(held_.size(), where);
}

void PrinterChannel::send(std::uint8_t byte) {
  if (!holding_) {
    check(port_.send(byte), statement_);
    return;
  }
  if (statements_.empty()) statements_.emplace_back(held_.size(), statement_);
  held_.push_back(static_cast<char>(byte));
  if (held_.size() >= kHeldLimit) {
    sendHeld();
    holding_ = true;
  }
}

void PrinterChannel::sendHeld() {
  holding_ = false;
  if (held_.empty()) return;
  std::size_t taken = 0;
  const host::PrinterStatus status = port_.sendBytes(held_, taken);
  // The statement of the refused byte: the last one that began at or before it.
  CallSite where = statement_;
  for (auto it = statements_.rbegin(); it != statements_.rend(); ++it) {
    if (it->first <= taken) {
      where = it->second;
      break;
    }
  }
  held_.clear();
  statements_.clear();
  check(status, where);
}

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

void PrinterChannel::endListing(CallSite where) {
  sendHeld();
  check(port_.endListing(), where);
}

}  // namespace oac
