#pragma once
// The terminal the program runs on: it presents the screen model, sounds the
// beep, and turns what the keyboard sends into key texts. The one place that
// talks to curses; the rest of the program sees only Display and KeySource.

#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "host/display.h"
#include "host/key_decoder.h"
#include "host/key_queue.h"
#include "host/key_source.h"

struct screen;  // curses' SCREEN

namespace host {

// "standard input" or "standard output" when that one is not a terminal.
std::optional<std::string> notATerminal();

class Terminal : public Display, public KeySource {
 public:
  // Takes over the terminal on standard input and output; throws
  // std::runtime_error when the terminal type is unknown.
  Terminal();
  // Gives the terminal back if restore() has not done so.
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void present(const ScreenCells& cells, CursorState cursor) override;
  void outputProgress(const ScreenCells& cells, CursorState cursor) override;
  bool progressDue() const override;
  void beep() override;

  std::optional<std::string> pollKey() override;
  std::string waitKey() override;

  // Gives the terminal back as the shell left it. The last screen stays on
  // it and the cursor goes to the start of the line below its text.
  void restore();

 private:
  void show();
  void drawCells();
  void drawTooSmallNote();
  void placeCursor();
  void takeSize();
  void handleSignals();
  void suspend();
  void readInput(int timeoutMs);
  void takeKeys(const std::vector<DecodedKey>& keys);
  std::optional<std::string> takenKey(std::optional<std::string> key);
  void resolveEscapeDelay();
  int rowBelowText() const;
  int rowBelowShown() const;
  void giveBack();
  void writeCursorShape(CursorShape shape);

  ::screen* screen_ = nullptr;
  bool restored_ = false;
  wchar_t glyphs_[256];
  bool cursorShapes_ = false;  // the terminal takes DECSCUSR
  bool keypadTransmit_ = false;

  ScreenCells wanted_{};  // the last screen the program presented
  CursorState wantedCursor_;
  bool haveScreen_ = false;
  ScreenCells shown_{};  // what stands on the terminal
  bool shownValid_ = false;
  int shownVisibility_ = -1;  // curs_set's last value
  CursorShape shownShape_ = CursorShape::Hidden;
  bool shapeChanged_ = false;  // DECSCUSR was sent since the start
  bool tooSmall_ = false;
  // The last frame, or the key taken after it: long output waits the interval
  // from there before it shows a frame of its own.
  std::chrono::steady_clock::time_point progressFrom_;

  KeyDecoder decoder_;
  KeyQueue keys_;
  std::chrono::steady_clock::time_point lastByte_;
  std::chrono::milliseconds escapeDelay_{25};
  bool inputGone_ = false;
  int wakeRead_ = -1;
};

}  // namespace host
