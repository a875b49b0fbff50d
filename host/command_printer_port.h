#pragma once
// The printer as a command, such as a print queue's "lp -d office": each
// listing is one job, the command started at the listing's first byte with the
// listing on its standard input, which is closed when the listing ends; the
// command is then waited for, so that its failure is reported under the menu.
//
// The printer's conditions on the host:
//   the command cannot be started               no port ("Device Unavailable")
//   it stops reading, exits non-zero or dies,
//   or leaves part of the listing unread        a fault ("Device Fault")
//   it takes nothing for the time limit, or
//   does not end within it after the listing    a time-out ("Device Timeout")

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "host/child_process.h"
#include "host/listing_printer_port.h"
#include "host/print_encoding.h"

namespace host {

class CommandPrinterPort : public ListingPrinterPort {
 public:
  using Encoding = PrintEncoding;

  CommandPrinterPort(std::vector<std::string> words, Encoding encoding,
                     std::chrono::milliseconds timeLimit = kDefaultTimeLimit);
  ~CommandPrinterPort() override;
  CommandPrinterPort(const CommandPrinterPort&) = delete;
  CommandPrinterPort& operator=(const CommandPrinterPort&) = delete;

  std::string failureDetail() const override { return detail_; }

 private:
  PrinterStatus openListing(int& fd) override;
  PrinterStatus closeListing(int fd, PrinterStatus status) override;
  void encode(std::string& line) const override;

  // Waits until the command has read all that was written, or has ended.
  PrinterStatus waitUntilRead();
  void describe(const std::string& what);

  std::vector<std::string> words_;
  Encoding encoding_;
  std::optional<ChildProcess> job_;
  std::string detail_;
};

}  // namespace host
