#pragma once
// A place that print statements write to: the screen, the printer or the open
// data file. Each keeps its own column for the whole run.

#include <cstdint>
#include <optional>
#include "console/call_site.h"
#include <string_view>

namespace oac {

class OutputChannel {
 public:
  virtual ~OutputChannel() = default;
  // The column where the next character will stand, from 1.
  virtual int column() const = 0;
  // 80 for the screen and the printer; none for the file.
  virtual std::optional<int> lineWidth() const = 0;
  // One character by the channel's own rules (automatic line end, code 13, ...).
  virtual void writeChar(std::uint8_t code) = 0;
  virtual void lineEnd() = 0;
  // A statement names its own place in the program, so that a failing device
  // reports the statement that was writing to it.
  virtual void beginStatement(CallSite /*where*/) {}

  // A run of characters, each by writeChar's rules; a channel may take the
  // run at once.
  virtual void writeText(std::string_view text) {
    for (char c : text) writeChar(static_cast<std::uint8_t>(c));
  }
  // Characters of code 32 and up that end before the line's last column: each
  // takes a column and none ends the line, so a channel may copy them as they
  // stand.
  virtual void writeColumns(std::string_view text) { writeText(text); }
};

enum class Destination { Screen, Printer };

}  // namespace oac
