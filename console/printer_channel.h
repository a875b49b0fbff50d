#pragma once
// The printer channel: its own column, CR LF line ends, an automatic line end
// after the 80th character, and the port's status read after every byte.

#include "console/call_site.h"

#include "console/output_channel.h"
#include "host/printer_port.h"

namespace oac {

class PrinterChannel : public OutputChannel {
 public:
  explicit PrinterChannel(host::PrinterPort& port) : port_(port) {}

  int column() const override { return column_; }
  std::optional<int> lineWidth() const override { return 80; }
  void writeChar(std::uint8_t code) override;
  void lineEnd() override;
  void beginStatement(CallSite where) override { statement_ = where; }
  // The listing has been printed: every byte is out and the job finished. A
  // listing calls it before the menu returns.
  void endListing(CallSite where = CallSite::current());

 private:
  void send(std::uint8_t byte);
  void check(host::PrinterStatus status, const CallSite& where) const;
  host::PrinterPort& port_;
  int column_ = 1;
  CallSite statement_ = CallSite::current();
};

}  // namespace oac
