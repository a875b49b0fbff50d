/*
 * Checks the two steps that give a terminal its cursor shape: choosing a style from the terminal's
 * type, its description and the environment, then turning style and shape into bytes. The choice
 * runs over a table whose rows bring their own variables, handed over through a lookup function.
 * The bytes for shapes and for the reset are compared literally, since a terminal acts on the
 * exact sequence.
 */
#include "host/cursor_style.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using host::CursorShape;
using host::CursorStyle;
using Environment = std::map<std::string, std::string>;

struct StyleCase {
  const char* type;
  bool hasShapeString;
  // Whether the description offers a very visible cursor. For cygwin this alone leads to
  // VisibilityStrings, but a recognised type such as xterm or linux takes precedence.
  bool hasVeryVisible;
  Environment environment;
  CursorStyle style;
  const char* what;
};

// Neighbouring rows fix the precedence. The type screen gives ShapeSequence when TMUX is set and
// VisibilityStrings when it is not. The plain rxvt row gives None, so a match on that short prefix
// must not take it for rxvt-unicode.
const StyleCase kStyleCases[] = {
    {"xterm-256color", true, true, {}, CursorStyle::ShapeSequence, "the description has Ss"},
    {"xterm", false, true, {}, CursorStyle::ShapeSequence, "xterm without Ss"},
    {"rxvt-unicode-256color", false, true, {}, CursorStyle::ShapeSequence, "rxvt-unicode"},
    {"konsole-256color", false, false, {}, CursorStyle::ShapeSequence, "konsole"},
    {"gnome-256color", false, false, {}, CursorStyle::ShapeSequence, "GNOME"},
    {"putty-256color", false, false, {}, CursorStyle::ShapeSequence, "PuTTY"},
    {"iterm2", false, false, {}, CursorStyle::ShapeSequence, "iTerm2"},
    {"st-256color", false, false, {}, CursorStyle::ShapeSequence, "st"},
    {"vt220", false, false, {}, CursorStyle::ShapeSequence, "a VT220 passes over it"},
    {"tmux-256color", true, true, {}, CursorStyle::ShapeSequence, "tmux"},
    {"screen", false, true, {{"TMUX", "/tmp/tmux-0/default,1,0"}}, CursorStyle::ShapeSequence,
     "screen's type inside tmux"},
    {"vt100", false, false, {{"VTE_VERSION", "7006"}}, CursorStyle::ShapeSequence,
     "VTE under any type"},
    {"ansi", false, false, {{"KONSOLE_VERSION", "230804"}}, CursorStyle::ShapeSequence,
     "konsole by its variable"},
    {"vt100", false, false, {{"TERM_PROGRAM", "iTerm.app"}}, CursorStyle::ShapeSequence,
     "iTerm2 by TERM_PROGRAM"},
    {"vt100", false, false, {{"WT_SESSION", "abc"}}, CursorStyle::ShapeSequence,
     "Windows Terminal"},
    {"vt100", false, false, {{"COLORTERM", "truecolor"}}, CursorStyle::ShapeSequence,
     "a true-colour terminal"},
    {"linux", false, true, {}, CursorStyle::ConsoleCursorSize, "the Linux console"},
    {"linux", false, true, {{"COLORTERM", "truecolor"}}, CursorStyle::ConsoleCursorSize,
     "the console's type wins over variables"},
    {"screen", false, true, {}, CursorStyle::VisibilityStrings, "GNU screen alone"},
    {"screen.xterm-256color", true, true, {{"VTE_VERSION", "7006"}},
     CursorStyle::ShapeThroughScreen,
     "GNU screen in VTE"},
    {"Eterm", false, false, {}, CursorStyle::None, "Eterm: nothing it would not print"},
    {"rxvt", false, false, {}, CursorStyle::None, "the old rxvt"},
    {"vt100", false, false, {}, CursorStyle::None, "a VT100"},
    {"vt100", false, false, {{"VTE_VERSION", ""}}, CursorStyle::None,
     "an empty variable tells nothing"},
    {"cygwin", false, true, {}, CursorStyle::VisibilityStrings, "a very visible cursor only"},
};

TEST(CursorStyle, IsChosenFromTheTypeTheDescriptionAndTheVariables) {
  for (const StyleCase& c : kStyleCases) {
    host::TerminalFacts facts{c.type, c.hasShapeString, c.hasVeryVisible,
                              [&](const char* name) -> const char* {
                                auto found = c.environment.find(name);
                                // Null means unset, while a variable set to nothing comes back as
                                // an empty string. The row with an empty VTE_VERSION relies on
                                // that difference reaching chooseCursorStyle.
                                return found == c.environment.end() ? nullptr
                                                                    : found->second.c_str();
                              }};
    EXPECT_EQ(host::chooseCursorStyle(facts), c.style) << c.what;
  }
}

TEST(CursorStyle, EachStyleSendsItsOwnShapes) {
  EXPECT_EQ(host::cursorShapeBytes(CursorStyle::ShapeSequence, CursorShape::Underline), "\x1b[4 q");
  EXPECT_EQ(host::cursorShapeBytes(CursorStyle::ShapeSequence, CursorShape::Block), "\x1b[2 q");
  EXPECT_EQ(host::cursorShapeBytes(CursorStyle::ShapeThroughScreen, CursorShape::Block),
            "\x1bP\x1b[2 q\x1b\\");
  EXPECT_EQ(host::cursorShapeBytes(CursorStyle::ShapeThroughScreen, CursorShape::Underline),
            "\x1bP\x1b[4 q\x1b\\");
  // On the Linux console the number selects a size: 2 is an underline and 4 the lower half of the
  // cell.
  EXPECT_EQ(host::cursorShapeBytes(CursorStyle::ConsoleCursorSize, CursorShape::Underline),
            "\x1b[?2c");
  EXPECT_EQ(host::cursorShapeBytes(CursorStyle::ConsoleCursorSize, CursorShape::Block), "\x1b[?4c");
  EXPECT_EQ(host::cursorShapeBytes(CursorStyle::VisibilityStrings, CursorShape::Block), "");
  // This sequence has no hidden shape, so the answer is empty and hiding the cursor takes some
  // other means.
  EXPECT_EQ(host::cursorShapeBytes(CursorStyle::ShapeSequence, CursorShape::Hidden), "");
  // Parameter 0 returns to the terminal's default cursor. Through GNU screen the reset needs the
  // same wrapper as the shapes, and the style None, which sets no shape, has nothing to undo.
  EXPECT_EQ(host::cursorResetBytes(CursorStyle::ShapeSequence), "\x1b[0 q");
  EXPECT_EQ(host::cursorResetBytes(CursorStyle::ShapeThroughScreen), "\x1bP\x1b[0 q\x1b\\");
  EXPECT_EQ(host::cursorResetBytes(CursorStyle::ConsoleCursorSize), "\x1b[?0c");
  EXPECT_EQ(host::cursorResetBytes(CursorStyle::None), "");
}

}  // namespace
