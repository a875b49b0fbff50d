// The main menu's screen and dispatch, and one whole visit from the start-up
// dialogue to a printed listing, a save and the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/main_menu.h"
#include "store/startup_dialogue.h"
#include "tests/support/fixture.h"
#include "tests/support/records.h"
#include "tests/support/screen_lines.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

using testing::Ending;
using testing::TestProgram;

const std::vector<std::string> kMenu = {
    "SELECT A NUMBER",
    "   1 = ADD DATA, OR CHANGE EXISTING DATA BY OAC",
    "   2 = DELETE AN OAC",
    "   3 = PRINT ALL DATA ON SCREEN",
    "   4 = PRINT ALL DATA ON PRINTER",
    "   5 = SEARCH",
    "   6 = EXIT (DON'T FORGET TO SAVE CHANGES IF YOU WANT TO)",
    "   7 = SAVE CHANGES ON DISC",
    "",
};

Ending menu(TestProgram& t) {
  return t.run([](Program& p) { mainMenu(p); });
}

TEST(MainMenu, DrawsEightLinesAndWaitsWithTheCursorOnLineNine) {
  TestProgram t;
  EXPECT_EQ(menu(t), Ending::KeysRanOut);
  EXPECT_EQ(t.topRows(9), kMenu);
  EXPECT_EQ(testing::rowCells(t.console.screen(), 1).substr(0, 17), "SELECT A NUMBER  ");
  EXPECT_EQ(t.console.screen().row(), 9);
  EXPECT_EQ(t.console.screen().column(), 1);
}

TEST(MainMenu, SixReturnsAtOnce) {
  TestProgram t;
  t.keys.type("6");
  EXPECT_EQ(menu(t), Ending::Returned);
}

TEST(MainMenu, KeysWithoutACommandRedrawTheMenu) {
  TestProgram t;
  testing::FirstLineLog log;
  t.console.screen().reportProgressTo(&log);
  // "8", letters, "0", a blank, Enter, an extended key and the break key's code 3.
  t.keys.type("8x0 \r").scan(host::ScanCode::kUp).scan(host::ScanCode::kF1);
  t.keys.press("\x03").type("66");
  ASSERT_EQ(menu(t), Ending::Returned);
  // Each of the eight keys cleared the screen and wrote the menu from its top.
  EXPECT_EQ(log.count("SELECT A NUMBER"), 9);
  EXPECT_EQ(t.keys.remaining(), 1u);  // the first "6" left the menu
  EXPECT_EQ(t.topRows(9), kMenu);
  EXPECT_EQ(t.printer.bytes, "");
}

TEST(MainMenu, EachChoiceRunsItsCommandAndComesBack) {
  TestProgram t;
  testing::putRecords(t.program, {testing::recordOf("A", 1, 0)});
  t.keys.type("3 ")        // list on the screen, space to continue
      .type("4")           // list on paper
      .type("5c")          // search, and back on a lower-case key
      .type("2NONE\r")     // delete an OAC that no row holds
      .type("1ZZZ\r")      // add nothing
      .type("6");
  ASSERT_EQ(menu(t), Ending::Returned);
  EXPECT_EQ(t.keys.remaining(), 0u);
  EXPECT_NE(t.printer.bytes.find("TOTAL =  1  OAC'S\r\n\r\n"), std::string::npos);
  EXPECT_EQ(t.program.tables.recordCount, 1);
  EXPECT_EQ(t.topRows(9), kMenu);
}

TEST(MainMenu, SevenSavesTheSortedTable) {
  TestProgram t;
  testing::putRecords(t.program, {testing::recordOf("A", 12.5, 10)});
  t.program.driveLetter = "A";
  t.program.fileName = "WELLS";
  t.program.dataPath = "A:WELLS.OAC";
  t.keys.type("76");
  ASSERT_EQ(menu(t), Ending::Returned);
  const std::string file = t.folder.read("WELLS.OAC");
  const std::string text =
      "\"A\",\"A-CO\",\"A-ST\",\"A-BA\"\r\n"
      "\"A-PR\",\"A-OW\",12.5,10\r\n"
      "\"A-FT\",\"A-YS\",\"A-WB\",\"A-TF\"\r\n\x1A";
  ASSERT_EQ(file.size(), 128u);
  EXPECT_EQ(file.substr(0, text.size()), text);
}

// The road of one typical visit: start, load, add two records, print, save, end.
TEST(WholeVisit, AddPrintSaveAndEnd) {
  TestProgram t;
  t.folder.write("WELLS.OAC", testing::readFixture("visit_before.oac"));
  t.keys.type("A")            // DEFAULT DRIVE
      .type("Y")              // CONTINUE (Y/N)
      .type("N")              // no directory listing
      .type("WELLS\r")        // the data file
      .type("1")
      .type("C-3\rLEA\rNM\rPERMIAN\rSOUTH\rJONES\r3D\r1990\rW3\rT3\r7\r2\r")
      .type("A-1\rEDDY\rNM\rDELAWARE\rEAST\rBROWN\r2D\r1985\rW1\rT1\r1.5\r.5\r")
      .type("ZZZ\r")
      .type("4")
      .type("7")
      .type("6N");
  ASSERT_EQ(t.run([](Program& p) { startupDialogue(p, mainMenu); }), Ending::NormalEnd);
  EXPECT_EQ(t.keys.remaining(), 0u);
  EXPECT_EQ(t.printer.bytes, testing::readFixture("visit_listing.prn"));
  const std::string expected = testing::readFixture("visit_after.oac");
  const std::string saved = t.folder.read("WELLS.OAC");
  ASSERT_EQ(saved.size() % 128, 0u);
  EXPECT_EQ(saved.substr(0, expected.size()), expected);
  EXPECT_EQ(testing::oacsOf(t.program.tables.entryTable, 3),
            (std::vector<std::string>{"A-1", "B-2", "C-3"}));
}

}  // namespace
}  // namespace oac
