#include "console/printer_channel.h"

#include <algorithm>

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
  hold(std::string_view(reinterpret_cast<const char*>(&byte), 1));
}

void PrinterChannel::hold(std::string_view bytes) {
  if (bytes.empty()) return;
  if (statements_.empty()) statements_.emplace_back(held_.size(), statement_);
  held_.append(bytes);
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
    if (column_ == kColumns) {
      lineEnd();  // the 80th character of a line ends it at once
    } else {
      ++column_;
    }
  }
  // Other control codes go out unchanged and take no column.
}

void PrinterChannel::writeText(std::string_view text) {
  // Sent one by one, each byte's status is read before the next goes out.
  if (!holding_) {
    OutputChannel::writeText(text);
    return;
  }
  while (!text.empty()) {
    // Characters of code 32 and up, as far as the line's 80th column, take a
    // column each; the byte after such a run goes by writeChar's rules.
    const std::size_t room = static_cast<std::size_t>(kColumns - column_ + 1);
    const std::size_t most = std::min(text.size(), room);
    std::size_t count = 0;
    while (count < most && static_cast<std::uint8_t>(text[count]) >= 32) ++count;
    hold(text.substr(0, count));
    text.remove_prefix(count);
    if (count == room) {
      lineEnd();  // the 80th character of a line ends it at once
    } else {
      column_ += static_cast<int>(count);
      if (count < most) {
        writeChar(static_cast<std::uint8_t>(text.front()));
        text.remove_prefix(1);
      }
    }
  }
}

void PrinterChannel::writeColumns(std::string_view text) {
  if (!holding_ || column_ + static_cast<int>(text.size()) > kColumns) {
    writeText(text);
    return;
  }
  hold(text);
  column_ += static_cast<int>(text.size());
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
