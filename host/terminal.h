#pragma once
// The terminal the program runs on: it presents the screen model, sounds the
// beep, and turns what the keyboard sends into key texts. It takes the
// terminal over and gives it back, and answers the signals; the output and
// the input are its two halves. The one place that talks to curses; the rest
// of the program sees only Display and KeySource.

#include <optional>
#include <string>

#include "host/display.h"
#include "host/key_source.h"
#include "host/terminal_input.h"
#include "host/terminal_output.h"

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

  // After the end: the line that tells which terminal description was used in
  // place of the one TERM named, when it was not found.
  const std::optional<std::string>& typeNote() const { return typeNote_; }

  // Gives the terminal back as the shell left it. The last screen stays on
  // it and the cursor goes to the start of the line below its text.
  void restore();

 private:
  void handleSignals();
  void suspend();
  std::optional<std::string> takenKey(std::optional<std::string> key);

  ::screen* screen_ = nullptr;
  bool restored_ = false;
  bool keypadTransmit_ = false;
  std::optional<std::string> typeNote_;
  TerminalOutput output_;
  TerminalInput input_;
};

}  // namespace host
