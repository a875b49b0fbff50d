#pragma once
// The printer channel: its own column, CR LF line ends, an automatic line end
// after the 80th character, and the port's status read for every byte.
//
// A listing that asks for it has its bytes held and handed to the port
// together, at its end or when many have gathered: one system call instead of
// one per line. Each byte keeps the statement that printed it, so that a failure is
// still reported under the statement whose byte the printer refused, and the
// bytes before that byte are on paper.

#include <string>
#include <utility>
#include <vector>

#include "console/call_site.h"
#include "console/output_channel.h"
#include "host/printer_port.h"

namespace oac {

class PrinterChannel final : public OutputChannel {
 public:
  // The most bytes held before they go to the port.
  static constexpr std::size_t kHeldLimit = 256 * 1024;

  static constexpr int kColumns = 80;

  explicit PrinterChannel(host::PrinterPort& port) : port_(port) {}

  int column() const override { return column_; }
  std::optional<int> lineWidth() const override { return kColumns; }
  void writeChar(std::uint8_t code) override;
  // By writeChar's rules; while bytes are held, a line's printable run is
  // held at once.
  void writeText(std::string_view text) override;
  void writeColumns(std::string_view text) override;
  void lineEnd() override;
  void beginStatement(CallSite where) override;
  // From here to sendHeld() or endListing(), bytes are held.
  void holdBytes() { holding_ = true; }
  // Everything held goes to the port now, and bytes go out one by one again;
  // a failure is reported under the statement whose byte failed.
  void sendHeld();
  // The listing has been printed: every byte is out and the job finished. A
  // listing calls it before the menu returns.
  void endListing(CallSite where = CallSite::current());

 private:
  void send(std::uint8_t byte);
  // Holds bytes that need no status of their own (only while holding).
  void hold(std::string_view bytes);
  void check(host::PrinterStatus status, const CallSite& where) const;
  host::PrinterPort& port_;
  int column_ = 1;
  CallSite statement_ = CallSite::current();
  bool holding_ = false;
  std::string held_;
  // Where in held_ each statement's bytes begin.
  std::vector<std::pair<std::size_t, CallSite>> statements_;
};

}  // namespace oac
