/*
 * Checks which terminal types are tried, in what order, and the words the user reads when the
 * asked type is not used. The candidate list and the failure message have to agree: the types
 * named as fallbacks are the candidates that follow the asked one.
 */
#include "host/terminal_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::terminalTypeCandidates;
using Types = std::vector<std::string>;

struct CandidateCase {
  const char* asked;
  Types candidates;
};

// The asked type comes first and no type appears twice, so "vt100" is followed by "xterm" alone.
// "xterm-256color" is tried only after a name that itself ends in -256color. An empty name is no
// candidate.
const CandidateCase kCandidateCases[] = {
    {"xterm-kitty", {"xterm-kitty", "xterm", "vt100"}},
    {"foot", {"foot", "xterm", "vt100"}},
    {"wezterm-256color", {"wezterm-256color", "xterm-256color", "xterm", "vt100"}},
    {"xterm-256color", {"xterm-256color", "xterm", "vt100"}},
    {"xterm", {"xterm", "vt100"}},
    {"vt100", {"vt100", "xterm"}},
    {"", {"xterm", "vt100"}},
};

TEST(TerminalTypeFallback, TriesTheAskedTypeThenTheClosestCommonOnes) {
  for (const CandidateCase& c : kCandidateCases)
    EXPECT_EQ(terminalTypeCandidates(c.asked), c.candidates) << "TERM=" << c.asked;
}

TEST(TerminalTypeFallback, TheNoteNamesTheAskedTypeAndTheOneUsed) {
  EXPECT_EQ(host::terminalTypeNote("xterm-kitty", "xterm"),
            "the terminal type \"xterm-kitty\" is not in this machine's terminal database; "
            "the program used \"xterm\" in its place");
  EXPECT_EQ(host::terminalTypeNote("", "xterm"),
            "TERM is not set; the program used \"xterm\" in its place");
}

TEST(TerminalTypeFallback, TheFailureNamesTheAskedTypeAndTheFallbacks) {
  // The asked type is named once, at the front, and is left out of the fallbacks listed after it.
  EXPECT_EQ(host::unknownTerminalTypeMessage("nosuch-256color"),
            "unknown terminal type \"nosuch-256color\", and the terminal database holds none of "
            "xterm-256color, xterm, vt100 either");
  EXPECT_EQ(host::unknownTerminalTypeMessage(""),
            "TERM is not set, and the terminal database holds none of xterm, vt100 either");
}

}  // namespace
