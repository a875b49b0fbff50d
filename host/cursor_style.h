#pragma once
// How the terminal is told the cursor's shape: an underline while a line is
// typed, a block of half the character's height in insert mode. Terminals
// differ, and a sequence a terminal does not understand may be printed on the
// screen, so the way is chosen from what the terminal type and the variables
// terminals set tell of it.

#include <functional>
#include <string>
#include <string_view>

#include "host/display.h"

namespace host {

enum class CursorStyle {
  ShapeSequence,       // the shape sequence CSI n SP q, 4 underline and 2 block
  ShapeThroughScreen,  // the same, wrapped for GNU screen to pass on to its terminal
  ConsoleCursorSize,   // the Linux console's cursor sizes, CSI ? n c
  VisibilityStrings,   // the description's "very visible" cursor stands for the block
  None,                // the terminal shows one cursor shape only
};

struct TerminalFacts {
  std::string_view type;        // TERM as the user set it
  bool hasShapeString = false;  // the description has Ss
  bool hasVeryVisible = false;  // the description has cvvis, other than cnorm
  // The environment variable of the name, or null.
  std::function<const char*(const char*)> environment;
};

CursorStyle chooseCursorStyle(const TerminalFacts& facts);

// The bytes that give the cursor the shape (Underline or Block) in a style
// that sends its own; empty for the others.
std::string cursorShapeBytes(CursorStyle style, CursorShape shape);

// The bytes that give the cursor back in the terminal's own shape.
std::string cursorResetBytes(CursorStyle style);

}  // namespace host
