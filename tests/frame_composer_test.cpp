// The bytes of a frame: on a terminal that takes them, they show the wanted
// screen and cursor; they touch only what changed; they are short where the
// program is fast (a typed key, an unchanged screen); and the last corner
// never scrolls the terminal.

#include "host/frame_composer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "host/cp437.h"
#include "tests/support/screen_cells.h"
#include "tests/support/terminal_emulator.h"

namespace host {
namespace {

using oac::testing::TerminalEmulator;

std::string number(int n) { return std::to_string(n); }

// An xterm's strings, as its description gives them (without the blink
// settings the emulator does not take).
FrameStrings xtermStrings() {
  FrameStrings s;
  s.moveTo = [](int row, int column) {
    // Rows and columns count from 0 in the composer and from 1 on the terminal, so row 2, column
    // 23 becomes 3;24.
    return "\x1b[" + number(row + 1) + ";" + number(column + 1) + "H";
  };
  s.toColumn = [](int column) { return "\x1b[" + number(column + 1) + "G"; };
  s.toRow = [](int row) { return "\x1b[" + number(row + 1) + "d"; };
  s.clearScreen = "\x1b[H\x1b[2J";
  s.clearLineEnd = "\x1b[K";
  s.clearScreenEnd = "\x1b[J";
  s.carriageReturn = "\r";
  s.cursorLeft = "\b";
  s.insertCharacter = "\x1b[1@";
  s.autoMarginsOff = "\x1b[?7l";
  s.autoMarginsOn = "\x1b[?7h";
  s.hideCursor = "\x1b[?25l";
  s.normalCursor = "\x1b[?25h";
  s.veryVisibleCursor = "\x1b[?25h";
  return s;
}

// A terminal that wraps at once after its last column and cannot turn its
// margins off; it can insert.
FrameStrings insertingStrings() {
  FrameStrings s = xtermStrings();
  s.autoMarginsOff.clear();
  s.autoMarginsOn.clear();
  s.lateWrap = false;
  return s;
}

// The least a terminal must have: the cursor address. It cannot clear.
FrameStrings addressOnlyStrings() {
  // The strings not set here stay empty, which stands for something the terminal cannot do. With
  // no hideCursor, the check of the cursor's visibility is left out too.
  FrameStrings s;
  s.moveTo = xtermStrings().moveTo;
  return s;
}

GlyphBytes utf8Glyphs() {
  GlyphBytes glyphs;
  // Code 0 gets no glyph here, and shownRow expects it to look like a space.
  for (int code = 1; code < 256; ++code) {
    const std::string bytes = cp437ToUtf8(std::string(1, static_cast<char>(code)));
    Glyph& glyph = glyphs[static_cast<std::size_t>(code)];
    // The copy checks no bounds, so glyph.bytes must have room for the longest character of code
    // page 437, three bytes in UTF-8.
    std::copy(bytes.begin(), bytes.end(), glyph.bytes);
    glyph.size = static_cast<std::uint8_t>(bytes.size());
  }
  return glyphs;
}

using oac::testing::blankCells;
using oac::testing::withText;

std::u32string shownRow(const std::array<std::uint8_t, kScreenColumns>& codes, int columns) {
  std::u32string row;
  for (std::uint8_t code : codes) row += code == 0 ? U' ' : cp437ToUnicode(code);
  // The screen is padded with blanks to the terminal's width, 20 of them at 100 columns. A width
  // below kScreenColumns would make the count negative and the cast huge.
  return row + std::u32string(static_cast<std::size_t>(columns - kScreenColumns), U' ');
}

// A composer and the terminal it writes to.
struct Terminal {
  Terminal(FrameStrings strings, int lines, int columns)
      : autoMargins(strings.autoMargins),
        lateWrap(strings.lateWrap),
        showsVisibility(!strings.hideCursor.empty()),
        composer(std::move(strings), glyphs),
        screen(lines, columns, autoMargins, lateWrap),
        lines(lines),
        columns(columns) {
    // The composer must know the same size as the emulator before the first frame.
    composer.resize(lines, columns);
  }
  // The bytes of the frame, taken by the terminal.
  std::string show(const ScreenCells& cells, CursorPlace cursor) {
    std::string bytes;
    composer.compose(cells, cursor, bytes);
    screen.take(bytes);
    return bytes;
  }
  // What differs between the terminal and the wanted screen, or nothing.
  std::string differences(const ScreenCells& cells, CursorPlace cursor) const {
    std::string found;
    for (const std::string& fault : screen.faults()) found += fault + "; ";
    // A terminal of 24 lines is compared on the rows it has. On a taller one, the lines below the
    // screen must stay blank.
    const int rows = std::min(lines, kScreenRows);
    for (int row = 0; row < rows; ++row)
      if (screen.row(row) != shownRow(cells[row], columns)) found += "row " + number(row) + "; ";
    for (int row = rows; row < lines; ++row)
      if (screen.row(row) != std::u32string(static_cast<std::size_t>(columns), U' '))
        found += "row " + number(row) + " below the screen; ";
    if (screen.cursorRow() != cursor.row || screen.cursorColumn() != cursor.column)
      found += "the cursor; ";
    // Visibilities 1 and 2 both count as shown, as the xterm strings use the same bytes for them.
    if (showsVisibility && screen.cursorShown() != (cursor.visibility != 0))
      found += "the cursor's visibility; ";
    if (screen.scrolls() != 0) found += "a scroll; ";
    return found;
  }

  // Members are initialized in the order they are declared. The three flags are read from the
  // strings before the composer takes these over by move, and the glyphs are filled before the
  // composer is given them.
  bool autoMargins;
  bool lateWrap;
  bool showsVisibility;
  GlyphBytes glyphs = utf8Glyphs();
  FrameComposer composer;
  TerminalEmulator screen;
  int lines;
  int columns;
};

// What the program does to its screen between two frames, at random.
void changeAtRandom(ScreenCells& cells, std::mt19937& random) {
  // Gives 0 to below - 1, so below must be at least 1.
  auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
  auto anyCode = [&] { return static_cast<std::uint8_t>(pick(256)); };
  auto letter = [&] { return static_cast<std::uint8_t>('A' + pick(26)); };
  switch (pick(7)) {
    case 0:  // a letter typed or changed
      cells[pick(24)][pick(80)] = pick(4) ? letter() : anyCode();
      break;
    case 1: {  // a line of text written
      const int row = pick(24);
      const int from = pick(80);
      // Keeps the text inside the row: from column 79 the length is always 1, from column 0 it is
      // 1 to 80.
      const int length = pick(80 - from) + 1;
      for (int c = from; c < from + length; ++c) cells[row][c] = pick(5) ? letter() : ' ';
      break;
    }
    case 2: {  // a scroll by one row
      // Copying forward works on overlapping rows because the target starts before the source. The
      // row after the 24th does not take part in the scroll.
      std::copy(cells.begin() + 1, cells.begin() + 24, cells.begin());
      cells[23].fill(' ');
      break;
    }
    case 3:  // a clear
      cells = blankCells();
      break;
    case 4: {  // a row's end blanked
      auto& row = cells[pick(24)];
      std::fill(row.begin() + pick(80), row.end(), ' ');
      break;
    }
    case 5:  // the bottom blanked
      // Spaces and code 0 look the same on the terminal, so a row may change in its codes without
      // changing in its looks.
      for (int row = pick(24); row < 24; ++row) cells[row].fill(pick(2) ? ' ' : 0);
      break;
    default:  // the last column, the last corner included
      // Half of the picks go straight to row 24, whose last column is the corner that could scroll
      // a terminal of 24 lines.
      cells[pick(2) ? 23 : pick(24)][79] = letter();
  }
}

// The text in what names the columns first, while the fields hold the lines first: 80x25 is 25,
// 80.
struct Setting {
  const char* what;
  FrameStrings (*strings)();
  int lines;
  int columns;
};

const Setting kSettings[] = {
    {"an xterm of 80x25", xtermStrings, 25, 80},
    {"an xterm of 80x24", xtermStrings, 24, 80},
    {"an xterm of 100x30", xtermStrings, 30, 100},
    {"a terminal that wraps at once, 80x24", insertingStrings, 24, 80},
    {"a terminal with only the address, 80x24", addressOnlyStrings, 24, 80},
};

TEST(FrameComposer, EveryFrameShowsTheWantedScreenAndCursorAndTheSameFrameAgainWritesNothing) {
  for (const Setting& setting : kSettings) {
    Terminal terminal(setting.strings(), setting.lines, setting.columns);
    // A fixed seed gives the same frames on each run, so a failing frame number can be reproduced.
    std::mt19937 random(2026);
    ScreenCells cells = blankCells();
    for (int frame = 0; frame < 400; ++frame) {
      // 0 to 3 changes. With 0 the cells stay and at most the cursor differs.
      const int changes = static_cast<int>(random() % 4);
      for (int i = 0; i < changes; ++i) changeAtRandom(cells, random);
      // The row stays on the terminal: 0 to 23 with 24 lines, 0 to 24 with more.
      const CursorPlace cursor{static_cast<int>(random() % std::min(setting.lines, 25)),
                               static_cast<int>(random() % 80), static_cast<int>(random() % 3)};
      // Halfway through, the composer has to start over on a terminal that still shows the frame
      // before.
      if (frame == 200) terminal.composer.resize(setting.lines, setting.columns);
      terminal.show(cells, cursor);
      const std::string differences = terminal.differences(cells, cursor);
      ASSERT_EQ(differences, "") << setting.what << ", frame " << frame;
      // What the composer believes shown is what is shown: the same frame
      // again writes nothing.
      ASSERT_EQ(terminal.show(cells, cursor), "") << setting.what << ", frame " << frame;
    }
  }
}

TEST(FrameComposer, AFrameWritesOnlyTheCellsThatChanged) {
  const ScreenCells shown = withText({{1, "MENU"}, {3, "ABC"}, {24, "LAST"}});
  struct Case {
    const char* what;
    ScreenCells wanted;
    std::string bytes;  // the cursor stays at row 1, column 1
  };
  // The expected bytes are the short way to each change. For MANU the M is sent again, one byte,
  // as a move to column 2 would take four. For MENU12 the move takes over from rewriting four
  // letters. The D stands after 3 letters and 20 blanks, so in column 24. One blank is sent as a
  // space, three at a line's end as a clear. The return to row 1, column 1 closes a frame, without
  // a carriage return where the column is already 1.
  const Case cases[] = {
      {"the same screen", shown, ""},
      {"one letter changed", withText({{1, "MANU"}, {3, "ABC"}, {24, "LAST"}}), "MA\r"},
      {"a line grew", withText({{1, "MENU12"}, {3, "ABC"}, {24, "LAST"}}), "\x1b[5G12\r"},
      {"two letters close together go in one run",
       withText({{1, "MXNX"}, {3, "ABC"}, {24, "LAST"}}), "MXNX\r"},
      {"two letters far apart go apart",
       withText({{1, "MXNU"}, {3, "ABC" + std::string(20, ' ') + "D"}, {24, "LAST"}}),
       "MX\x1b[3;24HD\r\x1b[1d"},
      {"a blank where text stood", withText({{1, "MEN"}, {3, "ABC"}, {24, "LAST"}}), "MEN \r"},
      {"the end of a line cleared", withText({{1, "M"}, {3, "ABC"}, {24, "LAST"}}), "M\x1b[K\r"},
      {"the rows at the bottom cleared", withText({{1, "MENU"}, {3, "ABC"}}),
       "\x1b[24d\x1b[J\x1b[1d"},
  };
  for (const Case& c : cases) {
    Terminal terminal(xtermStrings(), 25, 80);
    // The first frame draws everything, so its bytes are not compared; the second one shows the
    // difference alone.
    terminal.show(shown, {0, 0, 0});
    EXPECT_EQ(terminal.show(c.wanted, {0, 0, 0}), c.bytes) << c.what;
    EXPECT_EQ(terminal.differences(c.wanted, {0, 0, 0}), "") << c.what;
  }
}

TEST(FrameComposer, ATypedCharacterIsOneByteAndAnErasedOneThree) {
  Terminal terminal(xtermStrings(), 25, 80);
  ScreenCells cells = withText({{3, "NAME? "}});
  terminal.show(cells, {2, 6, 1});
  cells[2][6] = 'W';
  // Writing the letter moves the cursor to where it is wanted, so no move is sent.
  EXPECT_EQ(terminal.show(cells, {2, 7, 1}), "W");
  cells[2][7] = 0x82;  // é
  EXPECT_EQ(terminal.show(cells, {2, 8, 1}), "\xc3\xa9");
  cells[2][7] = ' ';
  // One step left onto the character, a space over it, which moves the cursor right again, and one
  // more step left.
  EXPECT_EQ(terminal.show(cells, {2, 7, 1}), "\b \b");
  EXPECT_EQ(terminal.differences(cells, {2, 7, 1}), "");
}

TEST(FrameComposer, TheCursorIsHiddenBeforeTheDrawingAndShownAfterIt) {
  Terminal terminal(xtermStrings(), 25, 80);
  EXPECT_EQ(terminal.show(withText({{1, "A"}}), {0, 1, 1}), "\x1b[H\x1b[2JA\x1b[?25h");
  // The cursor is already in column 2 after the A, so B needs no move. Hiding comes before it, and
  // the carriage return brings the cursor to column 1.
  EXPECT_EQ(terminal.show(withText({{1, "AB"}}), {0, 0, 0}), "\x1b[?25lB\r");
  EXPECT_EQ(terminal.show(withText({{1, "AB"}}), {0, 0, 0}), "");
}

TEST(FrameComposer, TheLastCornerNeverScrollsTheTerminal) {
  // 79 dashes and the Z fill the 80 columns, so the Z stands in the last corner of a terminal with
  // 24 lines.
  ScreenCells cells = withText({{24, std::string(79, '-') + "Z"}});
  for (FrameStrings (*strings)() : {xtermStrings, insertingStrings}) {
    Terminal terminal(strings(), 24, 80);
    terminal.show(blankCells(), {0, 0, 0});
    terminal.show(cells, {0, 0, 0});
    EXPECT_EQ(terminal.differences(cells, {0, 0, 0}), "");
    // Now the corner alone changes, with the rest of its row already shown, which is another case
    // than drawing the whole row.
    cells[23][79] = 'Y';
    terminal.show(cells, {0, 0, 0});
    EXPECT_EQ(terminal.differences(cells, {0, 0, 0}), "");
  }
}

TEST(FrameComposer, RowsBelowAShortTerminalAreNotDrawn) {
  Terminal terminal(xtermStrings(), 24, 80);
  const std::string bytes = terminal.show(withText({{1, "MENU"}, {25, "x"}}), {0, 0, 0});
  // None of the xterm strings contains an x, so finding one could only mean that row 25 was drawn.
  EXPECT_EQ(bytes.find('x'), std::string::npos);
  EXPECT_EQ(terminal.screen.faults().size(), 0u);
}

TEST(FrameComposer, AfterAResizeTheScreenIsClearedAndDrawnWhole) {
  Terminal terminal(xtermStrings(), 25, 80);
  const ScreenCells cells = withText({{1, "MENU"}});
  terminal.show(cells, {0, 0, 0});
  // Even the same size makes the composer forget what is shown; otherwise the equal frame after it
  // would write nothing.
  terminal.composer.resize(25, 80);
  EXPECT_EQ(terminal.show(cells, {0, 0, 0}), "\x1b[H\x1b[2JMENU\r");
}

TEST(FrameComposer, TheNoteOfATooSmallTerminalStandsAloneAndTheScreenComesBackWhole) {
  Terminal terminal(xtermStrings(), 25, 80);
  const ScreenCells cells = withText({{1, "MENU"}});
  terminal.show(cells, {0, 0, 1});
  std::string note;
  terminal.composer.composeNote("too small", note);
  EXPECT_EQ(note, "\x1b[?25l\x1b[H\x1b[2Jtoo small");
  // The emulator takes the note as well, so the next frame has something to wipe out. The cells
  // equal those before the note, yet they must be drawn again.
  terminal.screen.take(note);
  terminal.show(cells, {0, 4, 1});
  EXPECT_EQ(terminal.differences(cells, {0, 4, 1}), "");
}

TEST(FrameComposer, TheEndShowsTheCursorAtTheStartOfTheRowWhateverWasSent) {
  Terminal terminal(xtermStrings(), 25, 80);
  terminal.show(withText({{1, "MENU"}}), {0, 4, 1});
  std::string end;
  // Row 1 counted from 0 is the terminal's row 2. The cursor is already shown here, and the string
  // that shows it is sent all the same.
  terminal.composer.composeEnd(1, end);
  EXPECT_EQ(end, "\x1b[?25h\r\x1b[2d");
}

}  // namespace
}  // namespace host
