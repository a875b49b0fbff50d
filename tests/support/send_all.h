#pragma once
// Bytes sent to a printer port one at a time, as the program sends them,
// stopping at the first that is not taken.

#include <cstdint>
#include <string_view>

#include "host/printer_port.h"

namespace oac::testing {

inline host::PrinterStatus sendAll(host::PrinterPort& port, std::string_view bytes) {
  for (char c : bytes) {
    const host::PrinterStatus status = port.send(static_cast<std::uint8_t>(c));
    if (status != host::PrinterStatus::Ready) return status;
  }
  return host::PrinterStatus::Ready;
}

}  // namespace oac::testing
