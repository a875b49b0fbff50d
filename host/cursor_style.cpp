#include "host/cursor_style.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace host {
namespace {

// Terminal types whose terminals take the shape sequence, whatever their
// description says: xterm and the many that call themselves so, VTE (GNOME
// and others), konsole, rxvt-unicode (since 9.21), alacritty, kitty, foot,
// wezterm, iTerm2, mintty, Windows Terminal, st, PuTTY, and the DEC terminals
// from the VT220 on, whose parsers pass over sequences they do not know.
constexpr std::array kShapeTypes = {
    "xterm", "vte",   "gnome", "konsole", "rxvt-unicode", "alacritty", "kitty", "foot",
    "wezterm", "iterm", "mintty", "ms-terminal", "st-", "putty", "contour", "ghostty",
    "vt220", "vt320", "vt420", "vt520", "vt525", "tmux"};

bool typeIsOneOf(std::string_view type) {
  if (type == "st") return true;
  return std::any_of(kShapeTypes.begin(), kShapeTypes.end(),
                     [&](std::string_view known) { return type.starts_with(known); });
}

bool isOneOf(const char* value, std::initializer_list<std::string_view> names) {
  if (!value) return false;
  return std::find(names.begin(), names.end(), std::string_view(value)) != names.end();
}

// The variables that terminals taking the shape sequence set in their shells.
bool environmentTellsShapes(const std::function<const char*(const char*)>& environment) {
  for (const char* name : {"VTE_VERSION", "KONSOLE_VERSION", "KITTY_WINDOW_ID",
                           "ALACRITTY_WINDOW_ID", "ALACRITTY_SOCKET", "WEZTERM_EXECUTABLE",
                           "WEZTERM_PANE", "ITERM_SESSION_ID", "WT_SESSION"}) {
    const char* value = environment(name);
    if (value && *value) return true;
  }
  return isOneOf(environment("TERM_PROGRAM"),
                 {"iTerm.app", "WezTerm", "mintty", "vscode", "ghostty"}) ||
         isOneOf(environment("COLORTERM"),
                 {"truecolor", "24bit", "gnome-terminal", "xfce4-terminal"});
}

// A sequence wrapped for GNU screen to pass on to the terminal it runs in.
std::string throughScreen(const std::string& sequence) { return "\x1bP" + sequence + "\x1b\\"; }

}  // namespace

CursorStyle chooseCursorStyle(const TerminalFacts& facts) {
  const std::string_view type = facts.type;
  const auto environment = [&](const char* name) -> const char* {
    return facts.environment ? facts.environment(name) : nullptr;
  };
  // The console prints what it does not know; it has its own sizes.
  if (type.starts_with("linux")) return CursorStyle::ConsoleCursorSize;
  const char* tmux = environment("TMUX");
  if ((tmux && *tmux) || type.starts_with("tmux")) return CursorStyle::ShapeSequence;
  // GNU screen keeps one cursor shape of its own, but passes a sequence on to
  // the terminal it runs in.
  if (type.starts_with("screen")) {
    if (environmentTellsShapes(environment)) return CursorStyle::ShapeThroughScreen;
    return facts.hasVeryVisible ? CursorStyle::VisibilityStrings : CursorStyle::None;
  }
  if (facts.hasShapeString || typeIsOneOf(type) || environmentTellsShapes(environment))
    return CursorStyle::ShapeSequence;
  return facts.hasVeryVisible ? CursorStyle::VisibilityStrings : CursorStyle::None;
}

std::string cursorShapeBytes(CursorStyle style, CursorShape shape) {
  if (shape == CursorShape::Hidden) return {};
  const bool block = shape == CursorShape::Block;
  switch (style) {
    case CursorStyle::ShapeSequence: return block ? "\x1b[2 q" : "\x1b[4 q";
    case CursorStyle::ShapeThroughScreen:
      return throughScreen(cursorShapeBytes(CursorStyle::ShapeSequence, shape));
    // 2 an underline, 4 the lower half of the cell.
    case CursorStyle::ConsoleCursorSize: return block ? "\x1b[?4c" : "\x1b[?2c";
    case CursorStyle::VisibilityStrings:
    case CursorStyle::None: return {};
  }
  return {};
}

std::string cursorResetBytes(CursorStyle style) {
  switch (style) {
    case CursorStyle::ShapeSequence: return "\x1b[0 q";
    case CursorStyle::ShapeThroughScreen:
      return throughScreen(cursorResetBytes(CursorStyle::ShapeSequence));
    case CursorStyle::ConsoleCursorSize: return "\x1b[?0c";
    case CursorStyle::VisibilityStrings:
    case CursorStyle::None: return {};
  }
  return {};
}

}  // namespace host
