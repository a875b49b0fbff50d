#pragma once
// The printer on the host: bytes are appended to a file or a device (LPT1.TXT
// in the working folder unless the user names another), or there is no port.
// A line is held until its LF, so lines already sent stay in the file.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "host/printer_port.h"

namespace host {

class FilePrinterPort : public PrinterPort {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeLimit{5000};

  // No path: the machine has no printer port.
  explicit FilePrinterPort(std::optional<std::filesystem::path> path,
                           std::chrono::milliseconds timeLimit = kDefaultTimeLimit);
  ~FilePrinterPort() override;
  FilePrinterPort(const FilePrinterPort&) = delete;
  FilePrinterPort& operator=(const FilePrinterPort&) = delete;

  PrinterStatus send(std::uint8_t byte) override;
  PrinterStatus flush() override;

 private:
  PrinterStatus open();
  PrinterStatus writeHeld();
  PrinterStatus writeHeldLine();

  std::optional<std::filesystem::path> path_;
  std::chrono::milliseconds timeLimit_;
  int fd_ = -1;
  std::string held_;
  bool failed_ = false;  // after a failure the port sends nothing more at the end
};

}  // namespace host
