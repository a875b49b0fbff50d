#include <gtest/gtest.h>

#include <string>

#include "console/failures.h"
#include "tests/support/console_fixture.h"

namespace oac {
namespace {

constexpr int kLeft = 75, kRight = 77, kIns = 82, kDel = 83, kEnd = 79, kCtrlEnd = 117;
constexpr int kHome = 71, kUp = 72, kF1 = 59, kPgUp = 73;

class LineEditorTest : public ::testing::Test, protected testing::ConsoleFixture {
 protected:
  void left(int times = 1) {
    for (int i = 0; i < times; ++i) keys.scan(kLeft);
  }
  std::string edit() { return console.lineEditor(); }
};

TEST_F(LineEditorTest, TypedCharactersAreEchoedAndReturnedOnEnter) {
  keys.type("Wells 1\r");
  EXPECT_EQ(edit(), "Wells 1");
  EXPECT_EQ(topRows(2), (std::vector<std::string>{"Wells 1", ""}));
  EXPECT_EQ(display.beeps, 0);
  EXPECT_EQ(display.lastCursor.shape, host::CursorShape::Underline);
}

TEST_F(LineEditorTest, EnterAloneGivesTheEmptyLine) {
  keys.type("\r");
  EXPECT_EQ(edit(), "");
}

TEST_F(LineEditorTest, EnterTakesTheWholeLineWhereverTheCursorStands) {
  keys.type("ABCD");
  left(3);
  keys.type("\r");
  EXPECT_EQ(edit(), "ABCD");
  EXPECT_EQ(screen().column(), 5);
}

TEST_F(LineEditorTest, WritingOverAndInserting) {
  keys.type("ABD");
  left(2);
  keys.type("X");  // over B
  keys.scan(kIns).type("Y");  // before D
  keys.type("\r");
  EXPECT_EQ(edit(), "AXYD");
  EXPECT_EQ(topRows(1)[0], "AXYD");
  EXPECT_FALSE(console.insertMode());
}

TEST_F(LineEditorTest, InsertModeShowsTheBlockCursorAndCursorKeysSwitchItOff) {
  keys.type("AB").scan(kIns).scan(kLeft).type("X\r");
  EXPECT_EQ(edit(), "AX") << "cursor left ends insert mode, so X writes over B";

  keys.type("AB").scan(kIns).type("\r");
  EXPECT_EQ(edit(), "AB");
  EXPECT_EQ(display.lastCursor.shape, host::CursorShape::Block);
}

TEST_F(LineEditorTest, InsKeyAndCtrlRToggleInsertMode) {
  keys.type("AC");
  left();
  keys.type("\x12" "B\x12" "Z\r");  // Ctrl-R on, B inserted, Ctrl-R off, Z over C
  EXPECT_EQ(edit(), "ABZ");
}

TEST_F(LineEditorTest, BackspaceAndDelRedrawTheRestOfTheLine) {
  keys.type("ABCDE");
  left(2);
  keys.type("\b");   // removes C
  keys.scan(kDel);   // removes D
  keys.type("\r");
  EXPECT_EQ(edit(), "ABE");
  EXPECT_EQ(topRows(1)[0], "ABE");

  keys.type("\bX").scan(kDel).type("\r");
  screen().clear();
  EXPECT_EQ(edit(), "X") << "Backspace and Del do nothing at the ends of the line";
}

TEST_F(LineEditorTest, DeletingAcrossARowBoundaryRedrawsBothRows) {
  std::string typed(85, 'A');
  typed[80] = 'B';
  keys.type(typed);
  left(84);
  keys.scan(kDel).type("\r");
  EXPECT_EQ(edit(), typed.substr(1));
  EXPECT_EQ(topRows(2), (std::vector<std::string>{std::string(79, 'A') + "B", "AAAA"}));
}

TEST_F(LineEditorTest, EscErasesTheWholeLine) {
  keys.type("ABCDEF").press("\x1b").type("G\r");
  EXPECT_EQ(edit(), "G");
  EXPECT_EQ(topRows(1)[0], "G");
}

TEST_F(LineEditorTest, CtrlEndAndCtrlEEraseToTheEnd) {
  keys.type("ABCDEF");
  left(4);
  keys.scan(kCtrlEnd).type("\r");
  EXPECT_EQ(edit(), "AB");
  EXPECT_EQ(topRows(1)[0], "AB");

  screen().clear();
  keys.type("ABCDEF");
  left(2);
  keys.type("\x05\r");
  EXPECT_EQ(edit(), "ABCD");
}

TEST_F(LineEditorTest, EndAndCursorRightStopAtTheEnd) {
  keys.type("ABC");
  left(3);
  keys.scan(kEnd).type("D").scan(kRight).scan(kRight).type("E\r");
  EXPECT_EQ(edit(), "ABCDE");
  EXPECT_EQ(display.beeps, 0);
}

TEST_F(LineEditorTest, RefusedKeysBeepAndChangeNothing) {
  keys.type("AB");
  keys.scan(kF1).scan(kPgUp).scan(kHome).scan(kUp).scan(28);
  keys.type("\x0a");  // Ctrl-J
  keys.type("\r");
  EXPECT_EQ(edit(), "AB");
  EXPECT_EQ(display.beeps, 6);
  EXPECT_EQ(topRows(2), (std::vector<std::string>{"AB", ""}));
}

TEST_F(LineEditorTest, ControlCodesAreStoredAndShownAsGlyphs) {
  keys.type("A\x07" "B\r");
  EXPECT_EQ(edit(), "A\x07" "B");
  EXPECT_EQ(screen().at(1, 2), 7);
}

TEST_F(LineEditorTest, The256thCharacterBeepsAndIsNotShown) {
  keys.type(std::string(256, 'A') + "\r");
  EXPECT_EQ(edit(), std::string(255, 'A'));
  EXPECT_EQ(display.beeps, 1);
  EXPECT_EQ(topRows(4), (std::vector<std::string>{std::string(80, 'A'), std::string(80, 'A'),
                                                  std::string(80, 'A'), std::string(15, 'A')}));
}

TEST_F(LineEditorTest, AFullLineStillTakesCharactersWrittenOverButNoneInserted) {
  keys.type(std::string(255, 'A'));
  left();
  keys.type("B");
  left();
  keys.scan(kIns).type("C\r");
  EXPECT_EQ(edit(), std::string(254, 'A') + "B");
  EXPECT_EQ(display.beeps, 1);
}

TEST_F(LineEditorTest, TabGivesBlanksToTheNextScreenColumnThatIsAMultipleOf8) {
  keys.type("\tX\tY\r");
  EXPECT_EQ(edit(), std::string(7, ' ') + "X" + std::string(7, ' ') + "Y");
  EXPECT_EQ(screen().at(1, 8), 'X');
  EXPECT_EQ(screen().at(1, 16), 'Y');
}

TEST_F(LineEditorTest, TabFollowsTheScreenColumnOfAPromptedLine) {
  screen().writeText("OAC? ");  // the line starts at column 6
  keys.type("\t\tA\r");
  EXPECT_EQ(edit(), std::string(10, ' ') + "A");
  EXPECT_EQ(screen().at(1, 16), 'A');
}

TEST_F(LineEditorTest, TabIsRefusedWhenTheLineWouldReach255) {
  keys.type(std::string(246, 'A') + "\t\r");  // one blank, to 247
  EXPECT_EQ(edit(), std::string(246, 'A') + " ");
  EXPECT_EQ(display.beeps, 0);

  screen().clear();
  keys.type(std::string(250, 'A') + "\t\r");  // five blanks would make 255
  EXPECT_EQ(edit(), std::string(250, 'A'));
  EXPECT_EQ(display.beeps, 1);
}

TEST_F(LineEditorTest, TheLineFollowsTheScreenWhenItScrolls) {
  screen().moveCursor(24, 75);
  keys.type("ABCDEFGHIJ");  // wraps onto a new row: the screen scrolls
  left(8);
  keys.type("\b\r");       // removes B
  EXPECT_EQ(edit(), "ACDEFGHIJ");
  EXPECT_EQ(screen().rowText(23), std::string(74, ' ') + "ACDEFG");
  EXPECT_EQ(screen().rowText(24), "HIJ");
  EXPECT_EQ(screen().rowText(25), "");
}

TEST_F(LineEditorTest, TheBreakKeyEndsTheProgram) {
  keys.type("AB\x03");
  EXPECT_THROW(edit(), BreakKeyEnd);
  EXPECT_FALSE(console.insertMode());
}

TEST_F(LineEditorTest, EachLineStartsEmptyWithInsertModeOff) {
  keys.type("AB").scan(kIns).type("\r");
  edit();
  keys.type("C\r");
  EXPECT_EQ(edit(), "C");
  EXPECT_EQ(display.lastCursor.shape, host::CursorShape::Underline);
}

}  // namespace
}  // namespace oac
