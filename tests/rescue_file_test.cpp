// The rescue of unsaved changes when the program is ended by a failure or from
// outside: a new file beside the data file, in the data file's own format.

#include "store/rescue_file.h"

#include <gtest/gtest.h>

#include <new>

#include "commands/delete_record.h"
#include "commands/main_menu.h"
#include "store/data_file_writer.h"
#include "store/startup_dialogue.h"
#include "tests/support/faulty_disk.h"
#include "tests/support/records.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

using testing::Ending;
using testing::TestProgram;

// Starts on drive A with WELLS.OAC of three records and goes to the menu.
void startWithWells(TestProgram& test, const std::string& hostName = "WELLS.OAC") {
  test.folder.write(hostName, testing::numberedFile(3));
  // The first three keys answer single-key questions; only the file name needs Enter, and it is
  // typed without its extension. The name is found whatever the case of the host file, which lets
  // a caller pass "wells.oac".
  test.keys.type("AYNWELLS\r");
}

TEST(RescueFile, NothingIsWrittenWithoutUnsavedChanges) {
  TestProgram test;
  startWithWells(test);
  // Running out of keys ends the program at the menu and stands in here for an end from outside.
  // The file was loaded but not changed, so there is nothing to rescue.
  ASSERT_EQ(test.run([](Program& p) { startupDialogue(p, mainMenu); }), Ending::KeysRanOut);
  EXPECT_FALSE(rescueUnsavedChanges(test.program));
  EXPECT_FALSE(std::filesystem::exists(test.folder.path() / "WELLS.OAC.rescue"));
}

TEST(RescueFile, ADeleteNotYetSavedIsRescuedInTheSortedOrder) {
  TestProgram test;
  startWithWells(test);
  // "2" picks the delete command from the menu and W-2 is the record to remove.
  test.keys.type("2W-2\r");
  ASSERT_EQ(test.run([](Program& p) { startupDialogue(p, mainMenu); }), Ending::KeysRanOut);

  const auto rescue = rescueUnsavedChanges(test.program);
  ASSERT_TRUE(rescue);
  ASSERT_TRUE(rescue->written);
  EXPECT_EQ(rescue->fileName, "WELLS.OAC.rescue");

  // With record 2 gone, record 3 moves up to row 2. Table rows count from 1, so row 0 stays
  // unused.
  Record first = testing::numberedRecord(1), third = testing::numberedRecord(3);
  RecordTable expected;
  expected[1] = first;
  expected[2] = third;
  EXPECT_EQ(test.folder.read("WELLS.OAC.rescue"), dataFileBytes(expected, 2));
  EXPECT_EQ(test.folder.read("WELLS.OAC"), testing::numberedFile(3))
      << "the data file stays as it was";
}

// A save that fails on a disk that fails on demand: the changes it could not
// save are rescued through the same disk, or not at all when it fails that too.
TEST(RescueFile, AFailedSaveIsRescuedThroughTheDiskThatFailedIt) {
  for (const bool rescueFails : {false, true}) {
    TestProgram test;
    startWithWells(test);
    test.keys.type("2W-2\r");
    ASSERT_EQ(test.run([](Program& p) { startupDialogue(p, mainMenu); }), Ending::KeysRanOut);
    testing::FaultyDisk faulty(test.disk);
    // The disk fails only the calls told to: the replacing save in both rounds, the rescue in the
    // second round alone.
    faulty.replaceFailure = host::DiskStatus::DiskFull;
    if (rescueFails) faulty.rescueFailure = host::DiskStatus::DiskFull;
    // The delete was made on the working disk. Its tables are carried over to a second program, so
    // that the faulty disk is met only by the save and the rescue.
    Program onFaultyDisk{test.console, faulty};
    onFaultyDisk.tables = test.program.tables;
    // Both paths are needed: the save goes to dataPath, while the rescue is placed beside the file
    // in loadedDataPath.
    onFaultyDisk.dataPath = onFaultyDisk.loadedDataPath = test.program.dataPath;
    onFaultyDisk.unsavedChanges = true;
    // The program passed in is ignored; run serves only to turn the exception from the save into
    // an Ending and a recorded failure.
    ASSERT_EQ(test.run([&](Program&) { saveRecords(onFaultyDisk); }), Ending::Failure);
    EXPECT_EQ(test.failure->code, FailureCode::DiskFull);

    const auto rescue = rescueUnsavedChanges(onFaultyDisk);
    ASSERT_TRUE(rescue);
    // The outcome is present in both rounds, and its written flag alone tells them apart.
    EXPECT_EQ(rescue->written, !rescueFails);
    EXPECT_EQ(std::filesystem::exists(test.folder.path() / "WELLS.OAC.rescue"), !rescueFails);
    EXPECT_EQ(test.folder.read("WELLS.OAC"), testing::numberedFile(3))
        << "the data file stays as it was";
  }
}

TEST(RescueFile, RecordsTypedInTheAddingCommandAreRescuedWithoutTheRowBeingTyped) {
  TestProgram test;
  startWithWells(test);
  // One whole new record, then the OAC of a second one, cut short by the end.
  test.keys.type("1NEW\rC\rS\rB\rP\rO\rF\rY\rW\rT\r5\r4\rHALF\rCOUNTY\r");
  ASSERT_EQ(test.run([](Program& p) { startupDialogue(p, mainMenu); }), Ending::KeysRanOut);
  // While this flag is set the new rows are in the entry table, and the rescue has to take them
  // from there and not from the sorted table.
  ASSERT_TRUE(test.program.addingRecords);

  ASSERT_TRUE(rescueUnsavedChanges(test.program));
  const std::string rescued = test.folder.read("WELLS.OAC.rescue");
  // Four rows: the three loaded ones and NEW. The half-typed row is not counted yet.
  EXPECT_EQ(rescued, dataFileBytes(test.program.tables.entryTable, 4));
  // The file's order is not the typing order: gross 5 and net 4 were typed last but stand on the
  // second line, after the prospect and owner.
  EXPECT_NE(
      rescued.find("\"NEW\",\"C\",\"S\",\"B\"\r\n\"P\",\"O\",5,4\r\n\"F\",\"Y\",\"W\",\"T\"\r\n"),
      std::string::npos);
  EXPECT_EQ(rescued.find("HALF"), std::string::npos);
}

TEST(RescueFile, NeverWritesOverAnExistingFile) {
  TestProgram test;
  startWithWells(test, "wells.oac");
  // Both the plain name and ".1" are taken, so the search for a free name has to reach ".2".
  test.folder.write("wells.oac.rescue", "older rescue");
  test.folder.write("wells.oac.rescue.1", "older still");
  test.keys.type("2W-1\r");
  ASSERT_EQ(test.run([](Program& p) { startupDialogue(p, mainMenu); }), Ending::KeysRanOut);

  const auto rescue = rescueUnsavedChanges(test.program);
  ASSERT_TRUE(rescue && rescue->written);
  EXPECT_EQ(rescue->fileName, "wells.oac.rescue.2") << "named after the host file, case kept";
  EXPECT_EQ(test.folder.read("wells.oac.rescue"), "older rescue");
  EXPECT_EQ(test.folder.read("wells.oac.rescue.1"), "older still");
  EXPECT_EQ(test.folder.read("wells.oac.rescue.2"),
            dataFileBytes(test.program.tables.sortedTable, 2));
}

TEST(RescueFile, AFailedLoadOfAnotherFileRescuesBesideTheFileTheChangesCameFrom) {
  TestProgram test;
  startWithWells(test);
  // W-3 is deleted first, then "6" leads to loading another file, which is not there. By the time
  // of the failure the program has been given the new name, but the changes still belong to
  // WELLS.OAC.
  test.keys.type("2W-3\r6YNMISSING\r");
  ASSERT_EQ(test.run([](Program& p) { startupDialogue(p, mainMenu); }), Ending::Failure);
  EXPECT_EQ(test.failure->code, FailureCode::FileNotFound);

  const auto rescue = rescueUnsavedChanges(test.program);
  ASSERT_TRUE(rescue && rescue->written);
  EXPECT_EQ(rescue->fileName, "WELLS.OAC.rescue");
  // Deleting the last of three records leaves exactly the file of the first two.
  EXPECT_EQ(test.folder.read("WELLS.OAC.rescue"), testing::numberedFile(2));
}

TEST(RescueFile, MemoryRunningOutIsAFatalFailureAndTheChangesAreRescued) {
  TestProgram test;
  startWithWells(test);
  // There is no "2" before the record name, because deleteThenRunOut takes the place of the menu
  // and calls the delete command directly.
  test.keys.type("W-2\r");
  const auto deleteThenRunOut = [](Program& p) {
    deleteRecord(p);
    throw std::bad_alloc();
  };
  ASSERT_EQ(test.run([&](Program& p) { startupDialogue(p, deleteThenRunOut); }), Ending::Failure);
  // The bad_alloc does not escape from run; it arrives as an ordinary failure with a code, and the
  // tables survive it.
  EXPECT_EQ(test.failure->code, FailureCode::OutOfStringSpace);

  const auto rescue = rescueUnsavedChanges(test.program);
  ASSERT_TRUE(rescue && rescue->written);
  EXPECT_EQ(test.folder.read("WELLS.OAC.rescue"),
            dataFileBytes(test.program.tables.sortedTable, 2));
}

TEST(RescueFile, NoMemoryLeftForTheRescueIsARescueNotWritten) {
  struct OutOfMemoryDisk : testing::FaultyDisk {
    using FaultyDisk::FaultyDisk;
    // Throws in place of writing, as if memory ran out in the middle of the rescue.
    host::DiskStatus writeRescue(char, const host::DosName&, std::string_view,
                                 std::string&) override {
      throw std::bad_alloc();
    }
  };
  TestProgram test;
  OutOfMemoryDisk disk(test.disk);
  Program program(test.console, disk);
  // No file is loaded; the path and the flag are enough to make the rescue try its write.
  program.loadedDataPath = "A:WELLS.OAC";
  program.unsavedChanges = true;
  const auto rescue = rescueUnsavedChanges(program);
  // The exception must be caught inside rescueUnsavedChanges, since it is called when the program
  // is already ending. The result is an outcome marked not written, not an empty optional.
  ASSERT_TRUE(rescue);
  EXPECT_FALSE(rescue->written);
}

TEST(RescueFile, TheNoticeNamesTheFileOnALineOfItsOwn) {
  TestProgram test;
  // The message leaves the cursor in the middle of its row, so the first notice has to start a new
  // line. The second finds the cursor at the start of a row and adds no blank one between them.
  test.console.screen().writeText("File not found at address 1B3F:0042");
  writeRescueNotice(test.console, {true, "WELLS.OAC.rescue"});
  writeRescueNotice(test.console, {false, ""});
  EXPECT_EQ(test.topRows(4),
            (std::vector<std::string>{"File not found at address 1B3F:0042",
                                      "UNSAVED CHANGES WRITTEN TO WELLS.OAC.rescue",
                                      "UNSAVED CHANGES COULD NOT BE WRITTEN", ""}));
}

}  // namespace
}  // namespace oac
