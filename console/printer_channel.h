#pragma once
// The printer channel: its own column, CR LF line ends, an automatic line end
// after the 80th character, and the port's status read after every byte.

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
  // Pushes out what the port holds; a listing calls it before the menu returns.
  void flush();

 private:
  void send(std::uint8_t byte);
  host::PrinterPort& port_;
  int column_ = 1;
};

}  // namespace oac
