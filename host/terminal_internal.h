#pragma once
// What the files of the terminal share among themselves; the rest of the
// program sees only host/terminal.h. Free of curses: each file includes it.

#include <chrono>
#include <string_view>

#include "host/frame_composer.h"

namespace host::terminal_internal {

using Clock = std::chrono::steady_clock;

// A terminfo string, or nothing when the terminal lacks it.
const char* capability(const char* name);

// A terminfo string to the terminal, its padding honoured.
void putTerminfo(const char* text);

// Bytes straight to standard output, past curses.
void writeAll(std::string_view bytes);

// The strings of the terminal's description that frames are made of
// (frame_strings_of_terminal.cpp).
FrameStrings frameStringsOfTerminal();

// --- The signal handlers and the crash path (terminal_signals.cpp). Their
// flags live there alone.

// Before the handlers are installed: the modes the shell left, and what the
// crash handler writes.
void keepShellModes();
void prepareCrashRestore(std::string_view cursorReset);
void installHandlers();

void removeHandlers();
void forgetShellModes();

// Whether the terminal was resized since the last call.
bool takeResized();
// The row below the last text, from 0, and whether it lies below the
// terminal's last, for the crash handler.
void keepCrashRow(int row, bool scroll);

}  // namespace host::terminal_internal
