#pragma once
// The terminal's output: the screen the program wants shown and the cells the
// terminal shows, the cursor and its shape, and the note of a terminal too
// small for the screen. Each frame is composed here and sent in one write;
// curses, which the owner has started, is left the terminal's modes, its
// set-up strings and the end.

#include <chrono>
#include <memory>

#include "host/cursor_style.h"
#include "host/display.h"
#include "host/frame_composer.h"

namespace host {

class TerminalOutput {
 public:
  TerminalOutput();
  ~TerminalOutput();
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  // Once curses has started: the cursor is hidden; the style says how the
  // terminal is told the cursor's shape. Frames are made of the strings of
  // the terminal's description and the glyphs of the locale now chosen.
  void start(CursorStyle cursorStyle);

  void present(const ScreenCells& cells, CursorState cursor);
  // Presents at most every few milliseconds.
  void outputProgress(const ScreenCells& cells, CursorState cursor);
  // Whether outputProgress would show anything now.
  bool progressDue() const;
  // A key handed to the program starts its work: the output throttle counts
  // from here, not from the frame shown before the user's pause.
  void keyTaken();
  // Shows the last presented screen again, if there is one.
  void showAgain();
  // Takes the terminal's size afresh; everything is drawn again next time.
  void takeSize();
  // After a stop: curses no longer knows the cursor's visibility or shape.
  void forgetCursor();
  // True while a line is typed: the program shows the cursor then.
  bool cursorShown() const { return wantedCursor_.shape != CursorShape::Hidden; }

  // Ends curses with the last screen on the terminal, the cursor shown at
  // column 1 of the row below the text, where the shell goes on.
  void giveBack();
  // The last screen drawn once more, then given back; nothing is shown after.
  void finish();

 private:
  void show();
  bool intervalPassed() const;
  void composeScreen();
  void resumeCurses();
  void composeCursorShape(CursorShape shape);
  int rowBelowShown() const;

  std::unique_ptr<FrameComposer> composer_;
  std::string frame_;  // the bytes of the frame being made, kept for the next
  CursorStyle cursorStyle_ = CursorStyle::None;
  bool finished_ = false;

  ScreenCells wanted_{};  // the last screen the program presented
  CursorState wantedCursor_;
  bool haveScreen_ = false;
  CursorShape shownShape_ = CursorShape::Hidden;
  bool shapeChanged_ = false;  // a cursor shape was sent since the start
  bool tooSmall_ = false;
  // The last frame, or the key taken after it: long output waits the interval
  // from there before it shows a frame of its own.
  std::chrono::steady_clock::time_point progressFrom_;
  mutable unsigned progressQuestions_ = 0;
};

}  // namespace host
