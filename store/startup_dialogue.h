#pragma once
// The dialogue that starts the program: the drive once, then the file loop of
// the continue question, the optional directory listing, the name and the load.

#include <functional>

#include "store/program.h"

namespace oac {

using MainMenu = std::function<void(Program&)>;

// Never returns: the program ends through endProgram or a failure. mainMenu
// returns when the user picks "6", which leads back to the continue question.
[[noreturn]] void startupDialogue(Program& program, const MainMenu& mainMenu);

}  // namespace oac
