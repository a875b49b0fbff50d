#pragma once
// The printer on the host as a file or a device (LPT1.TXT in the working
// folder unless the user names another), or no port at all. Each listing
// opens the file anew and appends to it; it is closed when the listing ends.

#include <chrono>
#include <filesystem>
#include <optional>

#include "host/listing_printer_port.h"

namespace host {

class FilePrinterPort : public ListingPrinterPort {
 public:
  // No path: the machine has no printer port.
  explicit FilePrinterPort(std::optional<std::filesystem::path> path,
                           std::chrono::milliseconds timeLimit = kDefaultTimeLimit);
  ~FilePrinterPort() override;
  FilePrinterPort(const FilePrinterPort&) = delete;
  FilePrinterPort& operator=(const FilePrinterPort&) = delete;

 private:
  PrinterStatus openListing(int& fd) override;
  PrinterStatus closeListing(int fd, PrinterStatus status) override;

  std::optional<std::filesystem::path> path_;
};

}  // namespace host
