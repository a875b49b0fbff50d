#pragma once
// A printer port that keeps the bytes it takes and can fail on demand: the byte
// number failAt (from 0) is answered with failure, and every byte after it too.

#include <cstddef>
#include <optional>
#include <string>

#include "host/printer_port.h"

namespace oac::testing {

class BufferPrinter : public host::PrinterPort {
 public:
  host::PrinterStatus send(std::uint8_t byte) override {
    if (failAt && bytes.size() >= *failAt) return failure;
    bytes.push_back(static_cast<char>(byte));
    return host::PrinterStatus::Ready;
  }

  std::string bytes;
  std::optional<std::size_t> failAt;
  host::PrinterStatus failure = host::PrinterStatus::OutOfPaper;
};

}  // namespace oac::testing
