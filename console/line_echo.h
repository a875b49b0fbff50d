#pragma once
// The edited line drawn on the screen model, where the typing began. The
// line's start moves up with every scroll, so its places are worked out afresh
// each time; the echo wraps and scrolls like all output.

#include <cstdint>

#include "console/line_editor.h"
#include "console/screen.h"

namespace oac {

class LineEcho : public LineDisplay {
 public:
  // The line starts at the screen's cursor.
  explicit LineEcho(Screen& screen)
      : screen_(screen), startRow_(screen.row()), startColumn_(screen.column()),
        scrollsAtStart_(screen.scrollCount()) {}

  int startColumn() const { return startColumn_; }

  void moveTo(std::size_t place) override;
  void putAt(std::size_t place, std::uint8_t code) override;
  void showFrom(const std::string& line, std::size_t place, std::size_t blanks) override;

 private:
  Screen& screen_;
  int startRow_;
  int startColumn_;
  std::uint64_t scrollsAtStart_;
};

}  // namespace oac
