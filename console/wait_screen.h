#pragma once
// The screen of a long step, shown afresh at every step: the screen cleared
// and a wait text in its first line.

#include <string_view>

#include "console/console.h"

namespace oac {

inline constexpr std::string_view kPleaseWait = "PLEASE WAIT";

// The text starts at the given column.
void showWaitScreen(Console& console, std::string_view text = kPleaseWait, int column = 1);

}  // namespace oac
