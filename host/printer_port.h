#pragma once
// The parallel printer: takes one byte at a time and answers with a status.

#include <cstdint>

namespace host {

enum class PrinterStatus {
  Ready,
  OutOfPaper,  // out of paper, together with an error
  Fault,       // the printer reports an error
  Timeout,     // the byte was not taken within the time limit
  NoPort,      // the machine has no printer port at all
};

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual PrinterStatus send(std::uint8_t byte) = 0;
  // Pushes out whatever the port still holds; called when a listing ends.
  virtual PrinterStatus flush() { return PrinterStatus::Ready; }
};

}  // namespace host
