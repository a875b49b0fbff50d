#pragma once
// A printer port that keeps the bytes it takes and can fail on demand: the byte
// number failAt (from 0) is answered with failure, and every byte after it too.
// listingEnds holds the length of bytes at each end of a listing.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/printer_port.h"

namespace oac::testing {

class BufferPrinter : public host::PrinterPort {
 public:
  host::PrinterStatus send(std::uint8_t byte) override {
    if (failAt && bytes.size() >= *failAt) return failure;
    bytes.push_back(static_cast<char>(byte));
    return host::PrinterStatus::Ready;
  }
  // Many bytes at once, like the real ports: those before failAt are kept.
  host::PrinterStatus sendBytes(std::string_view run, std::size_t& taken) override {
    taken = run.size();
    if (failAt) taken = bytes.size() >= *failAt ? 0 : std::min(run.size(), *failAt - bytes.size());
    bytes.append(run.substr(0, taken));
    return taken < run.size() ? failure : host::PrinterStatus::Ready;
  }
  host::PrinterStatus endListing() override {
    listingEnds.push_back(bytes.size());
    return host::PrinterStatus::Ready;
  }

  std::string bytes;
  std::vector<std::size_t> listingEnds;
  std::optional<std::size_t> failAt;
  host::PrinterStatus failure = host::PrinterStatus::OutOfPaper;
};

}  // namespace oac::testing
