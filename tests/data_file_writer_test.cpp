/*
 * Checks the bytes saveRecords writes, what it does to the screen and the unsaved mark, and how it
 * fails. Most tests fill the sorted table, save into a test folder and compare the file with a
 * fixture or with numberedFile. The failure tests put a faulty disk or a bad path in the way and
 * check that the old file and the unsaved mark stay, or that nothing is written. The last tests
 * load a saved file again, which ties the writer to the reader: texts and order come back, and
 * numbers come back as the value of their written text.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/failures.h"
#include "console/print_statement.h"
#include "store/data_file_reader.h"
#include "store/data_file_writer.h"
#include "tests/support/faulty_disk.h"
#include "tests/support/fixture.h"
#include "tests/support/records.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

using testing::Ending;
using testing::exampleRecord;
using testing::numberedFile;
using testing::numberedRecord;
using testing::readFixture;
using testing::TestProgram;

// Numbers are stored as the nearest Single, so expected values must go through the same rounding
// before they can be compared.
Single miles(double value) { return Single::nearest(value); }

// Fills sortedTable rows 1..n and sets the count, as the menu leaves them.
void setRecords(TestProgram& test, const std::vector<Record>& records) {
  testing::putRecords(test.program, records);
}

Ending save(TestProgram& test, const std::string& dataPath = "A:WELLS.OAC") {
  test.program.dataPath = dataPath;
  return test.run(saveRecords);
}

Ending load(TestProgram& test, const std::string& dataPath = "A:WELLS.OAC") {
  // Reads whatever the folder already holds and writes nothing first, so a save and a load on the
  // same test work on one file.
  test.program.dataPath = dataPath;
  return test.run(loadRecords);
}

TEST(SaveRecords, NoRecordsGiveOneBlockHoldingTheEndByte) {
  TestProgram test;
  ASSERT_EQ(save(test), Ending::Returned);
  EXPECT_EQ(test.folder.read("WELLS.OAC"), readFixture("zero_records.oac"));
  // Even without records a full block is written: the end byte and 127 NUL bytes make 128.
  EXPECT_EQ(test.folder.read("WELLS.OAC"), std::string("\x1a") + std::string(127, '\0'));
}

TEST(SaveRecords, WritesTheExampleRecordByteForByte) {
  TestProgram test;
  setRecords(test, {exampleRecord()});
  ASSERT_EQ(save(test), Ending::Returned);
  EXPECT_EQ(test.folder.read("WELLS.OAC"), readFixture("one_record.oac"));
}

TEST(SaveRecords, WritesNumbersInTheirFileFormAndTextsUnchanged) {
  TestProgram test;
  // The fields cover a negative number, a fraction, zero and a number of eight digits, next to an
  // empty text, a text with a comma and one with blanks at both ends.
  setRecords(test, {
                       {"W-2", "", "TX", "PERMIAN", "DEL MAR", "SUN, OIL", miles(-3), miles(0.5),
                        "3D", "1984", " W ", "T-2"},
                       {"W-1", "KERN", "CA", "SAN JOAQUIN", "ELK HILLS", "OWNER B", miles(0),
                        miles(12345678), "2D", "1981", "W-1", "T-1"},
                   });
  ASSERT_EQ(save(test), Ending::Returned);
  EXPECT_EQ(test.folder.read("WELLS.OAC"), readFixture("number_forms.oac"));
}

TEST(SaveRecords, FillsTheLastBlockToAMultipleOf128Bytes) {
  // The example record's text takes 92 bytes; a longer basin moves it to the
  // edges of a block.
  for (auto [basinLength, fileSize] : {std::pair{7, 128}, {42, 128}, {43, 256}, {44, 256}}) {
    TestProgram test;
    Record r = exampleRecord();
    r.basin = std::string(basinLength, 'B');
    setRecords(test, {r});
    ASSERT_EQ(save(test), Ending::Returned);
    const std::string bytes = test.folder.read("WELLS.OAC");
    // Traced: a basin of 42 gives 127 bytes of text, and the end byte completes the block at 128.
    // With 43 the text fills the block by itself, so the end byte opens a second one and the file
    // grows to 256.
    const std::size_t text = 92 - 7 + basinLength;
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(fileSize)) << basinLength;
    EXPECT_EQ(bytes[text - 2], '\r');
    EXPECT_EQ(bytes[text - 1], '\n');
    EXPECT_EQ(bytes[text], '\x1a');
    // Everything behind the end byte is NUL. For a basin of 42 the search starts at the end of the
    // string and finds nothing, which is right because no filling is needed.
    EXPECT_EQ(bytes.find_first_not_of('\0', text + 1), std::string::npos);
  }
}

TEST(SaveRecords, SavesOnlyTheSortedRowsInUse) {
  TestProgram test;
  setRecords(test, {numberedRecord(1), numberedRecord(2), numberedRecord(3)});
  test.program.tables.entryTable[1] = numberedRecord(9);  // entry order plays no part
  test.program.tables.recordCount = 2;                    // row 3 is stale
  ASSERT_EQ(save(test), Ending::Returned);
  // Record 9 would show that the entry table was used, and record 3 that the count was ignored.
  EXPECT_EQ(test.folder.read("WELLS.OAC"), numberedFile(2));
}

TEST(SaveRecords, ClearsTheScreenAndMarksTheRecordsSaved) {
  TestProgram test;
  setRecords(test, {exampleRecord()});
  // Puts something on the screen first, as a blank screen would otherwise prove nothing.
  printStatement(test.console.screen(), {"SELECT A NUMBER "});
  test.program.unsavedChanges = true;
  ASSERT_EQ(save(test), Ending::Returned);
  EXPECT_EQ(test.screenRows(), std::vector<std::string>(25));
  EXPECT_EQ(test.console.screen().row(), 1);
  EXPECT_EQ(test.console.screen().column(), 1);
  EXPECT_FALSE(test.program.unsavedChanges);
}

TEST(SaveRecords, KeepsTheHostNameOfTheFileItReplaces) {
  TestProgram test;
  test.folder.write("wells.oac", readFixture("zero_records.oac"));
  setRecords(test, {exampleRecord()});
  // The typed name, the name on the host and the usual upper-case form all differ in case but mean
  // one file.
  ASSERT_EQ(save(test, "a:Wells.OAC"), Ending::Returned);
  EXPECT_EQ(test.folder.read("wells.oac"), readFixture("one_record.oac"));
  // A second file under the upper-case name would leave two host files for the same name on the
  // disk.
  EXPECT_FALSE(std::filesystem::exists(test.folder.path() / "WELLS.OAC"));
}

TEST(SaveRecords, AMalformedPathIsBadFileNumberAndWritesNothing) {
  for (const char* dataPath : {"A:.OAC", "Z:WELLS.OAC", "A:SUB/WELLS.OAC", "A:WELLS.DA.OAC"}) {
    TestProgram test;
    setRecords(test, {exampleRecord()});
    ASSERT_EQ(save(test, dataPath), Ending::Failure) << dataPath;
    EXPECT_EQ(test.failure->code, FailureCode::BadFileNumber);
    // The whole folder is checked, not just WELLS.OAC, so a leftover temporary file would be
    // noticed too.
    EXPECT_TRUE(std::filesystem::is_empty(test.folder.path())) << dataPath;
  }
}

TEST(SaveRecords, DiskAnswersBecomeTheirFailuresAndTheOldFileStays) {
  struct StatusCase {
    host::DiskStatus status;
    FailureCode failure;
  };
  for (const StatusCase& c :
       {StatusCase{host::DiskStatus::DiskFull, FailureCode::DiskFull},
        StatusCase{host::DiskStatus::WriteProtect, FailureCode::DiskWriteProtect},
        StatusCase{host::DiskStatus::TooManyFiles, FailureCode::TooManyFiles},
        StatusCase{host::DiskStatus::NotReady, FailureCode::DiskNotReady},
        StatusCase{host::DiskStatus::IoError, FailureCode::DeviceIoError},
        StatusCase{host::DiskStatus::MediaError, FailureCode::DiskMediaError}}) {
    TestProgram test;
    test.folder.write("WELLS.OAC", numberedFile(3));
    testing::FaultyDisk faulty(test.disk);
    faulty.replaceFailure = c.status;
    // Its own Program, built on the faulty disk; test.run only supplies the catching of the
    // failure.
    Program program(test.console, faulty);
    program.dataPath = "A:WELLS.OAC";
    // One record against three in the old file, so that even a partly replaced file would differ
    // from it.
    program.tables.sortedTable[1] = exampleRecord();
    program.tables.recordCount = 1;
    program.unsavedChanges = true;
    ASSERT_EQ(test.run([&](Program&) { saveRecords(program); }), Ending::Failure);
    EXPECT_EQ(test.failure->code, c.failure);
    EXPECT_EQ(test.folder.read("WELLS.OAC"), numberedFile(3));
    // The records are still not on the disk, so the mark has to stay.
    EXPECT_TRUE(program.unsavedChanges);
  }
}

TEST(SaveRecords, ADriveFolderThatIsMissingIsNotReady) {
  TestProgram test;
  // Drive B leads to a folder that is never created. The answer is NotReady, as for a drive
  // without a disk, and not a missing file.
  host::FolderDisk disk(test.folder.path(), {{'B', test.folder.path() / "missing"}});
  Program program(test.console, disk);
  program.dataPath = "B:WELLS.OAC";
  ASSERT_EQ(test.run([&](Program&) { saveRecords(program); }), Ending::Failure);
  EXPECT_EQ(test.failure->code, FailureCode::DiskNotReady);
}

// ---- save, then load ------------------------------------------------------

TEST(SaveThenLoad, GivesBackTheSameRecordsInTheSameOrder) {
  // Texts that depend on their quotes: a comma, blanks at the ends, a tab, and empty ones. The 253
  // L are the longest text that fits one item with its quotes. ZZ-9 before two records named A-1
  // shows that neither step sorts or merges.
  const std::vector<Record> records = {
      {"ZZ-9", "A,B", "  ST  ", "", "P\tQ", "O'NEIL", miles(-0.25), miles(1e-5), "", "", "", ""},
      {"A-1", "KERN", "CA", "SAN JOAQUIN", std::string(253, 'L'), "OWNER", miles(123456.7),
       miles(3e30), "2D", "1981", "W", "T"},
      {"A-1", "DUPLICATE", "CA", "B", "P", "O", miles(1), miles(2), "F", "Y", "W", "T"},
  };
  TestProgram test;
  setRecords(test, records);
  ASSERT_EQ(save(test), Ending::Returned);
  const std::string saved = test.folder.read("WELLS.OAC");

  // A fresh program, so the records can only have come from the file.
  TestProgram again;
  again.folder.write("WELLS.OAC", saved);
  ASSERT_EQ(load(again), Ending::Returned);
  ASSERT_EQ(again.program.tables.recordCount, 3);
  for (int row = 1; row <= 3; ++row) {
    Record expected = records[row - 1];
    EXPECT_EQ(again.program.tables.sortedTable[row], expected) << row;
  }
  // And a second save writes the same bytes.
  ASSERT_EQ(save(again), Ending::Returned);
  // Holds because a number read back from its text is written as the same text again.
  EXPECT_EQ(again.folder.read("WELLS.OAC"), saved);
}

TEST(SaveThenLoad, ANumberComesBackAsTheValueOfItsText) {
  TestProgram test;
  Record r = exampleRecord();
  r.grossMiles = miles(1.0 / 3.0);   // written .3333333
  r.netMiles = miles(123456789);     // written 1.234568E+08
  setRecords(test, {r});
  ASSERT_EQ(save(test), Ending::Returned);
  ASSERT_EQ(load(test), Ending::Returned);
  // Seven digits are written, so 123456789 returns as 123456800. The expected values are made from
  // the written digits and not from the numbers that were saved.
  EXPECT_EQ(test.program.tables.sortedTable[1].grossMiles, miles(0.3333333));
  EXPECT_EQ(test.program.tables.sortedTable[1].netMiles, miles(123456800));
}

}  // namespace
}  // namespace oac
