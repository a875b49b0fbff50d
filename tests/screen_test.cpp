#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"

namespace oac {
namespace {

void writeLine(Screen& screen, const std::string& text) {
  screen.writeText(text);
  screen.lineEnd();
}

TEST(ScreenTest, CharactersAdvanceTheCursorAndWrapAfterColumn80) {
  Screen screen;
  screen.writeText(std::string(79, 'A'));
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 80);
  screen.writeText("BC");
  EXPECT_EQ(screen.rowText(1), std::string(79, 'A') + "B");
  EXPECT_EQ(screen.rowText(2), "C");
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 2);
}

struct TabCase {
  int column;  // where the tab code is written
  int after;   // where the next character stands
};

TEST(ScreenTest, TabCodeGivesBlanksToTheNextColumn8kPlus1) {
  for (TabCase c : {TabCase{1, 9}, TabCase{8, 9}, TabCase{9, 17}, TabCase{16, 17}, TabCase{73, 1}}) {
    Screen screen;
    screen.writeText(std::string(c.column - 1, 'x'));
    screen.writeChar(9);
    EXPECT_EQ(screen.column(), c.after) << "tab at column " << c.column;
    EXPECT_EQ(screen.row(), c.after == 1 ? 2 : 1) << "tab at column " << c.column;
  }
}

TEST(ScreenTest, CarriageReturnIsALineEndAndOtherControlCodesStandAsGlyphs) {
  Screen screen;
  screen.writeText("A\rB\x07" "C");
  EXPECT_EQ(screen.rowText(1), "A");
  EXPECT_EQ(screen.at(2, 1), 'B');
  EXPECT_EQ(screen.at(2, 2), 7);
  EXPECT_EQ(screen.at(2, 3), 'C');
  EXPECT_EQ(screen.column(), 4);
}

TEST(ScreenTest, LineEndOnRow24ScrollsRows1To24AndRow25StaysBlank) {
  Screen screen;
  for (int i = 1; i <= 26; ++i) writeLine(screen, "LINE " + std::to_string(i));
  EXPECT_EQ(screen.rowText(1), "LINE 4");
  EXPECT_EQ(screen.rowText(23), "LINE 26");
  EXPECT_EQ(screen.rowText(24), "");
  EXPECT_EQ(screen.rowText(25), "");
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.column(), 1);
  EXPECT_EQ(screen.scrollCount(), 3u);
}

TEST(ScreenTest, AutomaticLineEndOnRow24AlsoScrolls) {
  Screen screen;
  screen.moveCursor(24, 1);
  screen.writeText(std::string(85, 'Z'));
  EXPECT_EQ(screen.rowText(23), std::string(80, 'Z'));
  EXPECT_EQ(screen.rowText(24), "ZZZZZ");
  EXPECT_EQ(screen.rowText(25), "");
  EXPECT_EQ(screen.scrollCount(), 1u);
}

TEST(ScreenTest, ClearBlanksEveryRowAndHomesTheCursor) {
  Screen screen;
  for (int i = 0; i < 30; ++i) writeLine(screen, std::string(80, '#'));
  screen.writeText("XY");
  screen.clear();
  for (int row = 1; row <= Screen::kRows; ++row) EXPECT_EQ(screen.rowText(row), "") << "row " << row;
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 1);
}

}  // namespace
}  // namespace oac
