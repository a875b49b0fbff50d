/*
 * Tests the line editor at two levels. The LineEditorAlone tests pass codes to handle and look at
 * the steps it returns and the drawing it asks of its LineDisplay. The others queue keys in a
 * console fixture, call lineEditor, and compare the returned line, the screen, the beeps and the
 * cursor's shape. Keys must be queued before that call and must end with Enter or the break key,
 * which finish a line. What an edit drew stays on the screen, so a test that looks at rows again
 * after a second edit clears it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/failures.h"
#include "console/line_editor.h"
#include "host/key_codes.h"
#include "tests/support/console_fixture.h"

namespace oac {
namespace {

using S = host::ScanCode;
using host::scanKey;
constexpr S kLeft = S::kLeft, kRight = S::kRight, kIns = S::kInsert, kDel = S::kDelete,
            kEnd = S::kEnd, kCtrlEnd = S::kCtrlEnd, kHome = S::kHome, kUp = S::kUp, kF1 = S::kF1,
            kPgUp = S::kPageUp;

// The editor alone: it holds the line and tells its display what to draw.
class RecordingLineDisplay : public LineDisplay {
 public:
  void moveTo(std::size_t place) override { calls.push_back("move " + std::to_string(place)); }
  void putAt(std::size_t place, std::uint8_t code) override {
    calls.push_back("put " + std::to_string(place) + " " + std::string(1, static_cast<char>(code)));
  }
  void showFrom(const std::string& line, std::size_t place, std::size_t blanks) override {
    // Writes the text from place onwards, then the number of blanks: D+1 is the letter D and one
    // blank after it. substr throws if place lies beyond the end of the line, while a place equal
    // to the length gives an empty text.
    calls.push_back("show " + line.substr(place) + "+" + std::to_string(blanks));
  }
  std::vector<std::string> calls;
};

using Step = LineEditor::Step;
using E = host::EditCode;
std::uint8_t code(E c) { return static_cast<std::uint8_t>(c); }

TEST(LineEditorAlone, EachKeySaysWhetherTheLineGoesOnIsDoneOrEndsTheProgram) {
  RecordingLineDisplay display;
  // The second argument is the screen column, counted from 1, in which the line's first character
  // stands.
  LineEditor editor(display, 1);
  EXPECT_EQ(editor.handle('A'), Step::GoOn);
  // A refused key leaves the line as it was and still open, so the Enter that follows returns the
  // A.
  EXPECT_EQ(editor.handle(code(E::kUp)), Step::Refused);
  EXPECT_EQ(editor.handle(code(E::kEnter)), Step::Done);
  EXPECT_EQ(editor.line(), "A");

  LineEditor broken(display, 1);
  EXPECT_EQ(broken.handle('A'), Step::GoOn);
  EXPECT_EQ(broken.handle(code(E::kBreak)), Step::Break);
}

TEST(LineEditorAlone, OnlyWhatChangedIsDrawn) {
  RecordingLineDisplay display;
  LineEditor editor(display, 1);
  for (char c : std::string("ABD")) editor.handle(static_cast<std::uint8_t>(c));
  editor.handle(code(E::kLeft));
  editor.handle(code(E::kInsert));
  // Drops the drawing of the setup keys, so the list below holds just the calls of the next four
  // keys.
  display.calls.clear();
  // Places count from 0, and the cursor stands at 2, on D. C makes ABCD and moves it to 3,
  // Backspace goes back to 2 and ABD, cursor left goes to 1, and X replaces the B there.
  editor.handle('C');                    // inserted: the rest of the line moves right
  editor.handle(code(E::kBackspace));    // the rest moves back and one blank covers the old end
  editor.handle(code(E::kLeft));         // only the cursor moves
  editor.handle('X');                    // insert mode is off: one character written over
  EXPECT_EQ(display.calls, (std::vector<std::string>{"show CD+0", "move 3", "show D+1", "move 2",
                                                     "move 1", "put 1 X", "move 2"}));
  EXPECT_EQ(editor.line(), "AXD");
}

TEST(LineEditorAlone, TabStopsAreColumnsOfTheScreenWhereTheLineStarts) {
  RecordingLineDisplay display;
  LineEditor editor(display, 6);  // after a prompt of five characters
  editor.handle(code(E::kTab));
  EXPECT_EQ(editor.line(), "  ");  // columns 6 and 7: the next character stands in column 8
  LineEditor wrapped(display, 80);  // the line's second character stands in column 1
  wrapped.handle('A');
  wrapped.handle(code(E::kTab));
  // The tab begins in column 1 of the new row, so seven blanks fill columns 1 to 7 and the next
  // character would stand in column 8.
  EXPECT_EQ(wrapped.line(), "A" + std::string(7, ' '));
}

class LineEditorTest : public ::testing::Test, protected testing::ConsoleFixture {
 protected:
  // Puts the keys in the queue and moves nothing yet. Its place among the keys.type calls
  // therefore decides where the cursor is for the keys after it.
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
  // Three steps left had put the cursor in column 2. Enter moves it behind the last character, so
  // that later output does not write over the line.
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
  // Enter came while insert mode was on, so the end of the line has to switch it off.
  EXPECT_FALSE(console.insertMode());
}

TEST_F(LineEditorTest, InsertModeShowsTheBlockCursorAndCursorKeysSwitchItOff) {
  keys.type("AB").scan(kIns).scan(kLeft).type("X\r");
  EXPECT_EQ(edit(), "AX") << "cursor left ends insert mode, so X writes over B";

  keys.type("AB").scan(kIns).type("\r");
  EXPECT_EQ(edit(), "AB");
  // No cursor key follows Ins this time, so the block is still the last shape shown when Enter
  // ends the line.
  EXPECT_EQ(display.lastCursor.shape, host::CursorShape::Block);
}

TEST_F(LineEditorTest, InsKeyAndCtrlRToggleInsertMode) {
  keys.type("AC");
  left();
  // The literal is split before B because B is a hex digit and would become part of the escape.
  keys.type("\x12" "B\x12" "Z\r");  // Ctrl-R on, B inserted, Ctrl-R off, Z over C
  EXPECT_EQ(edit(), "ABZ");
}

TEST_F(LineEditorTest, BackspaceAndDelRedrawTheRestOfTheLine) {
  keys.type("ABCDE");
  // The cursor goes from behind E to D, so Backspace takes the C before it and Del the D under it.
  left(2);
  keys.type("\b");   // removes C
  keys.scan(kDel);   // removes D
  keys.type("\r");
  EXPECT_EQ(edit(), "ABE");
  EXPECT_EQ(topRows(1)[0], "ABE");

  // Backspace meets an empty line, and Del comes with the cursor behind X, where there is nothing
  // to remove.
  keys.type("\bX").scan(kDel).type("\r");
  screen().clear();
  EXPECT_EQ(edit(), "X") << "Backspace and Del do nothing at the ends of the line";
}

TEST_F(LineEditorTest, DeletingAcrossARowBoundaryRedrawsBothRows) {
  std::string typed(85, 'A');
  // Index 80 is the 81st character, the first of the second row. When one A is deleted, B must
  // move up to column 80 of the first row.
  typed[80] = 'B';
  keys.type(typed);
  // 84 steps back from place 85 leave the cursor on the second character. It is an A like the
  // first, so the result equals the typed text without its first character.
  left(84);
  keys.scan(kDel).type("\r");
  EXPECT_EQ(edit(), typed.substr(1));
  EXPECT_EQ(topRows(2), (std::vector<std::string>{std::string(79, 'A') + "B", "AAAA"}));
}

TEST_F(LineEditorTest, EscErasesTheWholeLine) {
  // Esc does not finish the line: it empties it and takes the cursor back to the start, where G is
  // then typed.
  keys.type("ABCDEF").press("\x1b").type("G\r");
  EXPECT_EQ(edit(), "G");
  EXPECT_EQ(topRows(1)[0], "G");
}

TEST_F(LineEditorTest, CtrlEndAndCtrlEEraseToTheEnd) {
  keys.type("ABCDEF");
  // Four steps back from place 6 leave the cursor at place 2, so A and B stay. The second half
  // goes back two steps and keeps four characters.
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
  // Cursor right at the end of the line does nothing but is not a refused key, so the beep count
  // stays 0.
  keys.scan(kEnd).type("D").scan(kRight).scan(kRight).type("E\r");
  EXPECT_EQ(edit(), "ABCDE");
  EXPECT_EQ(display.beeps, 0);
}

TEST_F(LineEditorTest, RefusedKeysBeepAndChangeNothing) {
  keys.type("AB");
  keys.scan(kF1).scan(kPgUp).scan(kHome).scan(kUp).scan(S::kAltEnter);
  // The line feed is refused like the scan keys before it and does not finish the line as Enter
  // does.
  keys.type("\x0a");  // Ctrl-J
  keys.type("\r");
  EXPECT_EQ(edit(), "AB");
  EXPECT_EQ(display.beeps, 6);
  EXPECT_EQ(topRows(2), (std::vector<std::string>{"AB", ""}));
}

TEST_F(LineEditorTest, KeysThePcLacksOrTheTableOmitsBeep) {
  keys.type("AB");
  // Shift+F1, Shift+F8, the keypad's 5, Ctrl + the keypad's 5, and a key of the
  // terminal that the PC keyboard lacks (Help, Undo).
  keys.scan(S::kShiftF1)
      .scan(host::scanCodeAfter(S::kShiftF1, 7))
      .scan(S::kCenter)
      .scan(S::kCtrlCenter);
  // The fifth key, so each key queued after AB must beep once and leave the line alone.
  keys.scan(S::kOtherKey);
  keys.type("\r");
  EXPECT_EQ(edit(), "AB");
  EXPECT_EQ(display.beeps, 5);
  EXPECT_EQ(topRows(2), (std::vector<std::string>{"AB", ""}));
}

// Every key of the two tables, from the same start: "ABCD" with the cursor
// before C and insertMode on; then "xy" and Enter. Whether x and y are
// inserted or written over shows whether the key switched insertMode off.
// Every key of the two tables, from the same start: "ABCD" with the cursor
// before C and insertMode on; then "xy" and Enter. Whether x and y are
// inserted or written over, and the cursor's shape before Enter, show whether
// the key switched insertMode off.
struct KeyCase {
  const char* name;
  // Either a zero byte with a scan code or a single control code. Many keys appear in both forms
  // to show that they act alike.
  std::string key;
  std::string line;
  int beeps;
  bool insertStaysOn;  // the block cursor is still shown before Enter
};

const std::vector<KeyCase>& keyCases() {
  // With insert mode still on, x and y go in before C. If it were off, they would write over C and
  // D and give ABxy.
  const std::string refused = "ABxyCD";  // insertMode still on
  // Cursor left goes to B and ends insert mode, so x and y replace B and C: AxyD. Del takes C and
  // keeps the mode, so they go in before D: ABxyD. Tab starts in column 3 and adds five blanks, up
  // to column 7.
  static const std::vector<KeyCase> cases = {
      {"cursor left", scanKey(S::kLeft), "AxyD", 0, false},
      {"code 29", "\x1d", "AxyD", 0, false},
      {"cursor right", scanKey(S::kRight), "ABCxy", 0, false},
      {"code 28", "\x1c", "ABCxy", 0, false},
      {"Ctrl + cursor right", scanKey(S::kCtrlRight), refused, 1, true},
      {"Ctrl-F", "\x06", refused, 1, true},
      {"Ctrl + cursor left", scanKey(S::kCtrlLeft), refused, 1, true},
      {"Ctrl-B", "\x02", refused, 1, true},
      {"Ctrl + PgDn acts as code 1, a typed character", scanKey(S::kCtrlPageDown), "AB\x01xyCD", 0,
       true},
      {"Ctrl-A", "\x01", "AB\x01xyCD", 0, true},
      {"Ins", scanKey(S::kInsert), "ABxy", 0, false},
      {"Ctrl-R", "\x12", "ABxy", 0, false},
      {"Del", scanKey(S::kDelete), "ABxyD", 0, true},
      {"code 127", "\x7f", "ABxyD", 0, true},
      {"Backspace", "\b", "AxyCD", 0, true},
      {"End", scanKey(S::kEnd), "ABCDxy", 0, false},
      {"Ctrl-N", "\x0e", "ABCDxy", 0, false},
      {"Ctrl + End", scanKey(S::kCtrlEnd), "ABxy", 0, false},
      {"Ctrl-E", "\x05", "ABxy", 0, false},
      {"Esc", "\x1b", "xy", 0, false},
      {"Home", scanKey(S::kHome), refused, 1, true},
      {"Ctrl-K", "\x0b", refused, 1, true},
      {"Ctrl + Home", scanKey(S::kCtrlHome), refused, 1, true},
      {"Ctrl-L", "\x0c", refused, 1, true},
      {"cursor up", scanKey(S::kUp), refused, 1, true},
      {"code 30", "\x1e", refused, 1, true},
      {"cursor down", scanKey(S::kDown), refused, 1, true},
      {"code 31", "\x1f", refused, 1, true},
      {"code 0 with scan code 28", scanKey(S::kAltEnter), refused, 1, true},
      {"Ctrl-J", "\x0a", refused, 1, true},
      {"F1", scanKey(S::kF1), refused, 1, true},
      {"PgUp", scanKey(S::kPageUp), refused, 1, true},
      {"PgDn", scanKey(S::kPageDown), refused, 1, true},
      {"Alt-X", scanKey(S::kAltX), refused, 1, true},
      {"Tab: blanks up to column 8, inserted", "\t", "AB     xyCD", 0, true},
      {"Ctrl-I", "\x09", "AB     xyCD", 0, true},
      {"any other key is typed", "Q", "ABQxyCD", 0, true},
  };
  return cases;
}

TEST(LineEditorKeyTableTest, EachKeyActsByItsCode) {
  for (const KeyCase& c : keyCases()) {
    // A new fixture for each row, so that beeps, screen and queued keys do not carry over from the
    // row before.
    testing::ConsoleFixture f;
    // Ins has to come after the two steps left, because a cursor key would switch insert mode off
    // again.
    f.keys.type("ABCD").scan(kLeft).scan(kLeft).scan(kIns);
    f.keys.press(c.key).type("xy\r");
    EXPECT_EQ(f.console.lineEditor(), c.line) << c.name;
    EXPECT_EQ(f.display.beeps, c.beeps) << c.name;
    EXPECT_EQ(f.screen().rowText(1), c.line) << c.name << ": the screen shows the line";
    // The text cannot always tell. After End or Esc nothing stands behind the cursor, so x and y
    // give the same line in either mode, and only the shape shows which one is on.
    EXPECT_EQ(f.display.lastCursor.shape,
              c.insertStaysOn ? host::CursorShape::Block : host::CursorShape::Underline)
        << c.name << ": whether the key switched insertMode off";
  }
}

TEST_F(LineEditorTest, ControlCodesAreStoredAndShownAsGlyphs) {
  keys.type("A\x07" "B\r");
  EXPECT_EQ(edit(), "A\x07" "B");
  // Row and column count from 1, so this is the cell of the second character, which holds code 7
  // as a glyph.
  EXPECT_EQ(screen().at(1, 2), 7);
}

TEST_F(LineEditorTest, The256thCharacterBeepsAndIsNotShown) {
  // 255 is the longest line. Enter is still taken after the refused character, and the 255 shown
  // fill three rows of 80 and 15 columns of a fourth.
  keys.type(std::string(256, 'A') + "\r");
  EXPECT_EQ(edit(), std::string(255, 'A'));
  EXPECT_EQ(display.beeps, 1);
  EXPECT_EQ(topRows(4), (std::vector<std::string>{std::string(80, 'A'), std::string(80, 'A'),
                                                  std::string(80, 'A'), std::string(15, 'A')}));
}

TEST_F(LineEditorTest, AFullLineStillTakesCharactersWrittenOverButNoneInserted) {
  keys.type(std::string(255, 'A'));
  // Puts the cursor on the last A. B replaces it without making the line longer, but C would need
  // a 256th place and is refused.
  left();
  keys.type("B");
  left();
  keys.scan(kIns).type("C\r");
  EXPECT_EQ(edit(), std::string(254, 'A') + "B");
  EXPECT_EQ(display.beeps, 1);
}

TEST_F(LineEditorTest, TabGivesBlanksToTheNextScreenColumnThatIsAMultipleOf8) {
  keys.type("\tX\tY\r");
  // The first tab fills columns 1 to 7 and X stands in 8. The second starts in column 9 and fills
  // up to 15, seven blanks again.
  EXPECT_EQ(edit(), std::string(7, ' ') + "X" + std::string(7, ' ') + "Y");
  EXPECT_EQ(screen().at(1, 8), 'X');
  EXPECT_EQ(screen().at(1, 16), 'Y');
}

TEST_F(LineEditorTest, TabFollowsTheScreenColumnOfAPromptedLine) {
  screen().writeText("OAC? ");  // the line starts at column 6
  keys.type("\t\tA\r");
  // The first tab adds two blanks, for columns 6 and 7. The second starts in column 8, already a
  // multiple of 8, and goes on to the next one, 16, with eight blanks.
  EXPECT_EQ(edit(), std::string(10, ' ') + "A");
  EXPECT_EQ(screen().at(1, 16), 'A');
}

TEST_F(LineEditorTest, TabIsRefusedWhenTheLineWouldReach255) {
  // 246 characters are three rows and six more, so the tab starts in column 7 and needs one blank.
  keys.type(std::string(246, 'A') + "\t\r");  // one blank, to 247
  EXPECT_EQ(edit(), std::string(246, 'A') + " ");
  EXPECT_EQ(display.beeps, 0);

  screen().clear();
  // Here the tab starts in column 11 and needs blanks up to column 15. Typed characters may fill
  // the line to 255 but a tab may not, and it is refused whole, without adding some of its blanks.
  keys.type(std::string(250, 'A') + "\t\r");  // five blanks would make 255
  EXPECT_EQ(edit(), std::string(250, 'A'));
  EXPECT_EQ(display.beeps, 1);
}

TEST_F(LineEditorTest, TheLineFollowsTheScreenWhenItScrolls) {
  screen().moveCursor(24, 75);
  keys.type("ABCDEFGHIJ");  // wraps onto a new row: the screen scrolls
  // Eight steps back from place 10 leave the cursor on C, so Backspace takes B. The line now
  // starts one row higher than where it was typed, and the redraw has to begin there.
  left(8);
  keys.type("\b\r");       // removes B
  EXPECT_EQ(edit(), "ACDEFGHIJ");
  EXPECT_EQ(screen().rowText(23), std::string(74, ' ') + "ACDEFG");
  EXPECT_EQ(screen().rowText(24), "HIJ");
  EXPECT_EQ(screen().rowText(25), "");
}

TEST_F(LineEditorTest, CtrlEndAndEscBlankBothRowsOfALineThatScrolled) {
  screen().moveCursor(24, 71);
  keys.type("ABCDEFGHIJKLMNO");  // J in column 80, then the screen scrolls
  // Twelve steps back from place 15 leave the cursor on D. A to C stay, and the erasing must also
  // reach K to O on the row below.
  left(12);
  keys.scan(kCtrlEnd).type("Z\r");
  EXPECT_EQ(edit(), "ABCZ");
  EXPECT_EQ(screen().rowText(23), std::string(70, ' ') + "ABCZ");
  EXPECT_EQ(screen().rowText(24), "");

  screen().clear();
  screen().moveCursor(24, 71);
  keys.type("ABCDEFGHIJKLMNO");
  left(12);
  keys.press("\x1b").type("Q\r");
  EXPECT_EQ(edit(), "Q");
  EXPECT_EQ(screen().rowText(23), std::string(70, ' ') + "Q");
  EXPECT_EQ(screen().rowText(24), "");
  EXPECT_EQ(screen().rowText(25), "");
}

TEST_F(LineEditorTest, InsertingPushesTheLineOntoANewRowAndScrolls) {
  screen().moveCursor(24, 1);
  keys.type(std::string(79, 'A'));  // up to column 79: no scroll yet
  left(79);
  keys.scan(kIns).type("BC\r");
  EXPECT_EQ(edit(), "BC" + std::string(79, 'A'));
  EXPECT_EQ(screen().scrollCount(), 1u);
  EXPECT_EQ(screen().rowText(23), "BC" + std::string(78, 'A'));
  EXPECT_EQ(screen().rowText(24), "A");
  EXPECT_EQ(screen().rowText(25), "");
  EXPECT_EQ(screen().row(), 24);
  // Enter leaves the cursor behind the last A, which stands in column 1 of the second row, and not
  // behind the inserted C.
  EXPECT_EQ(screen().column(), 2);
}

TEST_F(LineEditorTest, TheBreakKeyEndsTheProgram) {
  keys.type("AB\x03");
  // The break key leaves the editor by an exception, so no line is returned and no Enter is needed
  // after it.
  EXPECT_THROW(edit(), BreakKeyEnd);
  EXPECT_FALSE(console.insertMode());
}

TEST_F(LineEditorTest, EachLineStartsEmptyWithInsertModeOff) {
  keys.type("AB").scan(kIns).type("\r");
  // The result is not needed; this line is here to finish while insert mode is on, so the next one
  // shows whether the mode was carried over.
  edit();
  keys.type("C\r");
  EXPECT_EQ(edit(), "C");
  EXPECT_EQ(display.lastCursor.shape, host::CursorShape::Underline);
}

}  // namespace
}  // namespace oac
