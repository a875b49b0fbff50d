#pragma once

#include "store/program.h"

namespace oac {

// Draws the menu, dispatches one key at a time; returns when "6" is chosen.
void mainMenu(Program& program);

}  // namespace oac
