#pragma once
// A display that shows nothing; it counts beeps and presents, and keeps the
// cursor shape of the last present.

#include "host/display.h"

namespace oac::testing {

class SilentDisplay : public host::Display {
 public:
  void present(const host::ScreenCells&, host::CursorState cursor) override {
    ++presents;
    lastCursor = cursor;
  }
  void beep() override { ++beeps; }
  // Like the terminal between its frames, it wants no frame in the middle of
  // long output (a display that does is testing::FirstLineLog).
  bool progressDue() const override { return false; }

  int presents = 0;
  int beeps = 0;
  host::CursorState lastCursor;
};

}  // namespace oac::testing
