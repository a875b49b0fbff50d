#pragma once
// Which terminal description the program uses. A TERM the machine's terminal
// database does not hold (a new terminal, or a minimal install) is no reason to
// refuse to start: the closest common description takes its place, and the
// user is told after the end.

#include <string>
#include <string_view>
#include <vector>

namespace host {

// The descriptions to try, in order: the TERM asked for (when set), then for a
// "-256color" type xterm-256color, then xterm, then vt100. None twice.
std::vector<std::string> terminalTypeCandidates(std::string_view asked);

// The line written after the end when another description than the asked one
// was used.
std::string terminalTypeNote(std::string_view asked, std::string_view used);

// The failure when not one of the candidates is known.
std::string unknownTerminalTypeMessage(std::string_view asked);

}  // namespace host
