/*
 * Runs the opening dialogue on scripted keys and checks the questions, the cursor and the file
 * that gets loaded. The path under test is drive, continue question, optional directory listing,
 * file name, load, main menu, and from there back to the continue question. Most runs give too few
 * keys on purpose: the run ends with KeysRanOut at the next question, and the screen can be
 * examined as it stands there. The main menu is replaced by one that records what it was given and
 * returns.
 */
#include "store/startup_dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/failures.h"
#include "host/key_codes.h"
#include "tests/support/records.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

using testing::Ending;
using testing::numberedFile;
using testing::numberedRecord;
using testing::TestProgram;

using Rows = std::vector<std::string>;

// A main menu that notes what it found and hands back at once, as choice "6" does.
struct MenuVisits {
  // Copies taken while the menu is open. The dialogue goes on afterwards and overwrites the
  // screen, the record count and the path.
  struct Visit {
    Rows screen;
    int recordCount;
    std::string dataPath;
  };
  std::vector<Visit> visits;
  MainMenu menu() {
    // The returned menu holds a pointer to this object, so the object must stay in place for as
    // long as the dialogue may call it.
    return [this](Program& program) {
      Rows rows;
      for (int row = 1; row <= 3; ++row) rows.push_back(program.console.screen().rowText(row));
      visits.push_back({rows, program.tables.recordCount, program.dataPath});
    };
  }
};

struct Dialogue {
  TestProgram test;
  MenuVisits menu;
  Ending run() {
    return test.run([this](Program& program) { startupDialogue(program, menu.menu()); });
  }
  int cursorRow() const { return test.console.screen().row(); }
  int cursorColumn() const { return test.console.screen().column(); }
};

TEST(StartupDialogue, AsksForTheDriveFirst) {
  Dialogue d;
  ASSERT_EQ(d.run(), Ending::KeysRanOut);
  EXPECT_EQ(d.test.topRows(2), (Rows{"DEFAULT DRIVE", ""}));
  EXPECT_EQ(d.cursorRow(), 2);
  EXPECT_EQ(d.cursorColumn(), 1);
}

TEST(StartupDialogue, TheDriveKeyIsNotShownAndTheContinueQuestionFollows) {
  Dialogue d;
  d.test.keys.type("b");
  ASSERT_EQ(d.run(), Ending::KeysRanOut);
  EXPECT_EQ(d.test.topRows(2), (Rows{"CONTINUE (Y/N)", ""}));
  EXPECT_EQ(d.cursorRow(), 2);
  EXPECT_EQ(d.cursorColumn(), 1);
  // The letter is kept as typed, not turned into a capital.
  EXPECT_EQ(d.test.program.driveLetter, "b");
}

TEST(StartupDialogue, OnlyACapitalNEndsTheProgramAtTheContinueQuestion) {
  Dialogue d;
  d.test.keys.type("AN");
  ASSERT_EQ(d.run(), Ending::NormalEnd);
  EXPECT_EQ(d.test.topRows(2), (Rows{"CONTINUE (Y/N)", ""}));

  for (std::string key : {"n", "Y", "y", " "}) {
    // Each key gets a fresh dialogue, since a run uses up its keys and changes the screen.
    Dialogue goesOn;
    goesOn.test.keys.type("A").press(key);
    ASSERT_EQ(goesOn.run(), Ending::KeysRanOut) << key;
    EXPECT_EQ(goesOn.test.topRows(1), Rows{"LIST DIRECTORY OF *.OAC FILES (Y/N)"}) << key;
    EXPECT_EQ(goesOn.cursorRow(), 1);
    // The question has 35 characters and the cursor waits right behind it, on the same row.
    EXPECT_EQ(goesOn.cursorColumn(), 36);
  }
}

TEST(StartupDialogue, WithoutAListingTheNameIsAskedOnTheThirdLine) {
  Dialogue d;
  d.test.keys.type("AYN");
  ASSERT_EQ(d.run(), Ending::KeysRanOut);
  EXPECT_EQ(d.test.topRows(4),
            (Rows{"LIST DIRECTORY OF *.OAC FILES (Y/N)", "", "data FILESPEC name (no ext)?", ""}));
  EXPECT_EQ(d.cursorRow(), 3);
  // The question has 28 characters; column 30 means that one blank follows it, which the row text
  // does not show.
  EXPECT_EQ(d.cursorColumn(), 30);
}

TEST(StartupDialogue, AnyKeyButCapitalNListsTheDirectory) {
  for (std::string key : {"Y", "n", "\r"}) {
    Dialogue d;
    d.test.folder.write("WELLS.OAC", "");
    d.test.folder.write("ALPHA.OAC", "");
    d.test.keys.type("AY").press(key);
    ASSERT_EQ(d.run(), Ending::KeysRanOut) << key;
    // The files were written with WELLS first, so this also checks that the listing is sorted.
    // Names are padded to eight characters, and the listing moves the name question from row 3 to
    // row 6.
    EXPECT_EQ(d.test.topRows(7),
              (Rows{"LIST DIRECTORY OF *.OAC FILES (Y/N)", "", "ALPHA   .OAC WELLS   .OAC", "", "",
                    "data FILESPEC name (no ext)?", ""}))
        << key;
    EXPECT_EQ(d.cursorRow(), 6);
  }
}

TEST(StartupDialogue, ADriveWithoutDataFilesEndsBeforeTheNameIsAsked) {
  Dialogue d;
  d.test.folder.write("WELLS.DAT", "");
  // The keys for the name are there but must stay unread: the listing finds no .OAC file and fails
  // first, which the empty fileName below confirms.
  d.test.keys.type("AYYWELLS\r");
  ASSERT_EQ(d.run(), Ending::Failure);
  EXPECT_EQ(d.test.failure->code, FailureCode::FileNotFound);
  EXPECT_EQ(d.test.program.fileName, "");
  EXPECT_TRUE(d.menu.visits.empty());
}

TEST(StartupDialogue, LoadsTheNamedFileAndGoesToTheMainMenu) {
  Dialogue d;
  d.test.folder.write("WELLS.OAC", numberedFile(2));
  // Drive b, Y to continue, N for no listing, then the name. The path is put together as drive,
  // colon, name and extension.
  d.test.keys.type("bYNWELLS\r");
  ASSERT_EQ(d.run(), Ending::KeysRanOut);
  ASSERT_EQ(d.menu.visits.size(), 1u);
  EXPECT_EQ(d.menu.visits[0].dataPath, "b:WELLS.OAC");
  EXPECT_EQ(d.menu.visits[0].recordCount, 2);
  EXPECT_EQ(d.menu.visits[0].screen, (Rows{"PLEASE WAIT", "", ""}));
  EXPECT_EQ(d.test.program.fileName, "WELLS");
  // Choice "6" comes back to the continue question.
  EXPECT_EQ(d.test.topRows(1), Rows{"CONTINUE (Y/N)"});
}

TEST(StartupDialogue, ASecondPassSkipsTheDriveAndLoadsOverTheTables) {
  Dialogue d;
  d.test.folder.write("FIVE.OAC", numberedFile(5));
  d.test.folder.write("THREE.OAC", numberedFile(3, 101));
  // The second group starts with the Y of the continue question, as the drive is not asked again.
  // The final N ends the program after the second menu visit.
  d.test.keys.type("AYNFIVE\r").type("YNTHREE\r").type("N");
  ASSERT_EQ(d.run(), Ending::NormalEnd);
  ASSERT_EQ(d.menu.visits.size(), 2u);
  EXPECT_EQ(d.menu.visits[1].dataPath, "A:THREE.OAC");
  const RecordTables& tables = d.test.program.tables;
  EXPECT_EQ(tables.recordCount, 3);
  EXPECT_EQ(tables.sortedTable[3], numberedRecord(103));
  // Loading three records over five replaces rows 1 to 3 and leaves the later rows as they were,
  // in both tables. recordCount alone tells which rows count.
  EXPECT_EQ(tables.sortedTable[4], numberedRecord(4));
  EXPECT_EQ(tables.entryTable[5], numberedRecord(5));
  EXPECT_EQ(d.test.program.driveLetter, "A");
}

TEST(StartupDialogue, FailuresOfTheNameAndTheDrive) {
  struct FailureCase {
    const char* what;
    // One string per key press, so that an extended key can stand among ordinary ones.
    std::vector<std::string> keys;
    FailureCode failure;
  };
  const std::vector<FailureCase> cases = {
      {"an empty name", {"A", "Y", "N", "\r"}, FailureCode::BadFileNumber},
      {"a missing file", {"A", "Y", "N", "O", "T", "H", "E", "R", "\r"}, FailureCode::FileNotFound},
      {"a nine-character name",
       {"A", "Y", "N", "W", "E", "L", "L", "S", "W", "E", "L", "L", "\r"},
       FailureCode::BadFileNumber},
      {"a drive that is no letter",
       {"5", "Y", "N", "W", "E", "L", "L", "S", "\r"},
       FailureCode::BadFileNumber},
      {"an extended key as the drive",
       {host::scanKey(host::ScanCode::kF1), "Y", "N", "W", "E", "L", "L", "S", "\r"},
       FailureCode::BadFileNumber},
      {"listing a drive that is no letter", {"5", "Y", "Y"}, FailureCode::FileNotFound},
  };
  for (const auto& c : cases) {
    Dialogue d;
    // WELLS.OAC exists in every case, so the cases with a bad drive fail because of the drive and
    // not for want of a file. The same bad drive gives a different failure when it is listed than
    // when a file on it is opened.
    d.test.folder.write("WELLS.OAC", numberedFile(1));
    for (const auto& key : c.keys) d.test.keys.press(key);
    ASSERT_EQ(d.run(), Ending::Failure) << c.what;
    EXPECT_EQ(d.test.failure->code, c.failure) << c.what;
    EXPECT_TRUE(d.menu.visits.empty()) << c.what;
  }
}

}  // namespace
}  // namespace oac
