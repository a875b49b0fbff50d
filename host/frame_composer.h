#pragma once
// The bytes of a frame: what brings the terminal from the screen it shows to
// the screen the program wants, the cursor in place. Only changed cells are
// written; blank line ends and blank rows at the bottom are cleared instead;
// the cursor goes by the shortest of the moves the terminal knows. Free of
// curses: the terminal's strings come in, bytes go out, and the whole frame is
// sent in one write by the owner.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/display.h"
#include "host/terminal_layout.h"

namespace host {

// The terminal's strings a frame is made of, their padding done; an empty
// string (or function) where the terminal lacks one. Only the cursor address
// is needed; the rest make frames shorter.
struct FrameStrings {
  std::function<std::string(int row, int column)> moveTo;  // from 0
  std::function<std::string(int column)> toColumn;
  std::function<std::string(int row)> toRow;
  std::string clearScreen;  // the cursor home too
  std::string clearLineEnd;
  std::string clearScreenEnd;
  std::string carriageReturn;
  std::string cursorLeft;
  std::string insertCharacter;  // one blank at the cursor, the rest of the line shifted right
  std::string autoMarginsOff;
  std::string autoMarginsOn;
  // curs_set's 0, 1 and 2.
  std::string hideCursor;
  std::string normalCursor;
  std::string veryVisibleCursor;
  // The cursor goes on to the next line after the last column is written.
  bool autoMargins = true;
  // ...but only when the next character comes: the last corner can be written.
  bool lateWrap = true;
};

// The bytes each character code shows as: its glyph in the terminal's
// encoding, one column wide.
struct Glyph {
  char bytes[4] = {' '};
  std::uint8_t size = 1;
};
using GlyphBytes = std::array<Glyph, 256>;

class FrameComposer {
 public:
  FrameComposer(FrameStrings strings, const GlyphBytes& glyphs);

  // The terminal's size; what it shows is no longer known, so the next frame
  // starts by clearing it.
  void resize(int lines, int columns);
  // Nothing is known of what the terminal shows, nor of its cursor.
  void forgetScreen();
  // The terminal was just cleared by someone else, its cursor home.
  void screenCleared();
  // Nothing is known of the cursor's visibility.
  void forgetCursorVisibility() { visibility_ = -1; }
  // The cursor was hidden by someone else.
  void knowCursorHidden() { visibility_ = 0; }

  // Appends the bytes that show the rows of `wanted` that fit the terminal
  // (all 25, or 24), the cursor at `cursor`. Returns whether the cursor's
  // visibility was sent.
  bool compose(const ScreenCells& wanted, CursorPlace cursor, std::string& out);
  // A cleared terminal showing only the note; the screen is drawn afresh
  // after it.
  void composeNote(std::string_view note, std::string& out);
  // The end: the cursor shown normally, whatever was last sent, at column 1
  // of the row, from 0.
  void composeEnd(int row, std::string& out);

 private:
  struct Cursor {
    int row = 0;
    int column = 0;
    bool known = false;
  };

  void composeRow(int row, const std::array<std::uint8_t, kScreenColumns>& wanted,
                  bool everyCell, std::string& out);
  void writeCells(int row, int from, int to, const std::uint8_t* codes, std::string& out);
  void writeLastCorner(int row, int column, const std::uint8_t* codes, std::string& out);
  void moveTo(int row, int column, std::string& out);
  bool clearAll(std::string& out);
  bool isLastCorner(int row, int column) const {
    return row == lines_ - 1 && column == columns_ - 1;
  }

  FrameStrings strings_;
  const GlyphBytes glyphs_;
  std::array<bool, 256> ownGlyph_{};  // the code's glyph is the code's own byte
  int lines_ = kScreenRows;
  int columns_ = kScreenColumns;
  ScreenCells shown_{};
  bool shownValid_ = false;
  Cursor cursor_;
  int visibility_ = -1;
};

}  // namespace host
