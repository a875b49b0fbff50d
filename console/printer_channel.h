#pragma once
// The printer channel: its own column, CR LF line ends, an automatic line end
// after the 80th character, and the port's status read after every byte.

#include <source_location>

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
  void beginStatement(std::source_location where) override { statement_ = where; }
  // Pushes out what the port holds; a listing calls it before the menu returns.
  void flush(std::source_location where = std::source_location::current());

 private:
  void send(std::uint8_t byte);
  void check(host::PrinterStatus status, const std::source_location& where) const;
  host::PrinterPort& port_;
  int column_ = 1;
  std::source_location statement_ = std::source_location::current();
};

}  // namespace oac
