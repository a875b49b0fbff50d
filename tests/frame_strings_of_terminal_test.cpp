// The strings a frame is made of, as read from the terminal's description: the
// cursor addresses and single moves, kept once filled in, are the ones the
// description gives, padding done.

#include <gtest/gtest.h>

#include <string>

#include "host/terminal_internal.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace host {
namespace {

std::string filledByTheDescription(const char* name, int first, int second, int parameters) {
  const char* text = terminal_internal::capability(name);
  std::string filled = parameters == 2 ? tiparm(text, first, second) : tiparm(text, first);
  // The padding, which the frames leave to tputs, shows as "$<...>" here.
  while (filled.find("$<") != std::string::npos) {
    const auto at = filled.find("$<");
    filled.erase(at, filled.find('>', at) - at + 1);
  }
  return filled;
}

TEST(FrameStringsOfTerminal, KeptAddressesAreTheOnesTheDescriptionGives) {
  for (const char* type : {"xterm-256color", "vt100", "linux", "ansi"}) {
    int error = 0;
    if (setupterm(type, 1, &error) != OK) {
      ADD_FAILURE() << "no description of " << type;
      continue;
    }
    const FrameStrings strings = terminal_internal::frameStringsOfTerminal();
    // Twice: filled in the first time, kept the second.
    for (int round = 0; round < 2; ++round)
      for (int row = 0; row < kScreenRows; ++row)
        for (int column = 0; column < kScreenColumns; ++column)
          ASSERT_EQ(strings.moveTo(row, column), filledByTheDescription("cup", row, column, 2))
              << type << " " << row << "," << column;
    for (int round = 0; round < 2; ++round) {
      for (int column = 0; column < kScreenColumns && strings.toColumn; ++column)
        ASSERT_EQ(strings.toColumn(column), filledByTheDescription("hpa", column, 0, 1)) << type;
      for (int row = 0; row < kScreenRows && strings.toRow; ++row)
        ASSERT_EQ(strings.toRow(row), filledByTheDescription("vpa", row, 0, 1)) << type;
    }
    EXPECT_EQ(strings.moveTo(40, 120), filledByTheDescription("cup", 40, 120, 2)) << type;
    EXPECT_EQ(strings.clearLineEnd.find("$<"), std::string::npos) << type;
    del_curterm(cur_term);
  }
}

}  // namespace
}  // namespace host
