/*
 * Checks the directory listing on the emulated screen and the failures that end it. A test fills
 * the program's folder, runs the listing through one helper, then reads back the screen rows, the
 * cursor and, after a failure, its code. Marking row 1 has to come before the run, because the
 * marks left over show where the listing stopped writing. Two tests pass a disk of their own
 * instead of the program's, to reach answers that the ordinary folder does not give.
 */
#include "console/directory_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/failures.h"
#include "host/key_codes.h"
#include "tests/support/faulty_disk.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

using testing::Ending;
using testing::TestProgram;

// The files stay in the test's folder, so the caller can still examine them. A failure raised by
// the listing comes back as Ending::Failure, with its code in test.failure.
Ending list(TestProgram& test, const std::vector<std::string>& files,
            const std::string& pattern = "A:*.OAC") {
  for (const auto& name : files) test.folder.write(name, "x");
  return test.run(
      [&](Program& program) { listDirectory(program.console.screen(), program.disk, pattern); });
}

std::vector<std::string> rows(const TestProgram& test, int n) { return test.topRows(n); }

// Marks row 1 so that the blanks the listing writes, and those it does not, show.
void markFirstRow(TestProgram& test) {
  // A full line takes 6 * 12 + 5 = 77 columns, so 79 marks leave two showing behind it.
  test.console.screen().writeText(std::string(79, 'X'));
  test.console.screen().moveCursor(1, 1);
}

TEST(DirectoryListing, OneFileIsOneEntryAndABlank) {
  TestProgram test;
  markFirstRow(test);
  ASSERT_EQ(list(test, {"WELLS.OAC"}), Ending::Returned);
  // The name is padded to eight characters, so the entry takes 12 columns and its blank one more:
  // 79 - 13 = 66 marks remain.
  EXPECT_EQ(rows(test, 2), (std::vector<std::string>{"WELLS   .OAC " + std::string(66, 'X'), ""}));
  EXPECT_EQ(test.console.screen().row(), 2);
  EXPECT_EQ(test.console.screen().column(), 1);
}

TEST(DirectoryListing, ShowsEntriesInAscendingOrderOfTheirNames) {
  TestProgram test;
  // The files are created out of order, so the order shown cannot be that of their creation.
  ASSERT_EQ(list(test, {"WELLS.OAC", "ALPHA.OAC", "B.OAC"}), Ending::Returned);
  EXPECT_EQ(rows(test, 2),
            (std::vector<std::string>{"ALPHA   .OAC B       .OAC WELLS   .OAC", ""}));
}

TEST(DirectoryListing, SixFilesFillOneLineAndNoEmptyLineFollows) {
  TestProgram test;
  markFirstRow(test);
  // ABCDEFGH fills its eight columns without padding, and comes first although it is written last.
  ASSERT_EQ(list(test, {"F1.OAC", "F2.OAC", "F3.OAC", "F4.OAC", "F5.OAC", "ABCDEFGH.OAC"}),
            Ending::Returned);
  // The line ends right after the sixth entry, with no blank in column 78.
  EXPECT_EQ(
      rows(test, 2),
      (std::vector<std::string>{
          "ABCDEFGH.OAC F1      .OAC F2      .OAC F3      .OAC F4      .OAC F5      .OACXX", ""}));
  // Row 2, not row 3: a full line is ended once, not again when the listing closes.
  EXPECT_EQ(test.console.screen().row(), 2);
  EXPECT_EQ(test.console.screen().column(), 1);
}

TEST(DirectoryListing, SevenFilesGiveASecondLineWithOneEntry) {
  TestProgram test;
  ASSERT_EQ(list(test, {"F1.OAC", "F2.OAC", "F3.OAC", "F4.OAC", "F5.OAC", "F6.OAC", "F7.OAC"}),
            Ending::Returned);
  EXPECT_EQ(rows(test, 3),
            (std::vector<std::string>{
                "F1      .OAC F2      .OAC F3      .OAC F4      .OAC F5      .OAC F6      .OAC",
                "F7      .OAC", ""}));
  EXPECT_EQ(test.console.screen().row(), 3);
  EXPECT_EQ(test.console.screen().column(), 1);
}

TEST(DirectoryListing, ShowsOnlyDataFilesWithEightPlusThreeNamesInCapitals) {
  TestProgram test;
  // Three names drop out: the wrong extension, ten characters before the dot, and a leading dot.
  // The other two match in spite of their lower-case letters.
  ASSERT_EQ(list(test, {"wells.oac", "notes.txt", "LONGERNAME.OAC", ".hidden.oac", "Mixed.Oac"}),
            Ending::Returned);
  EXPECT_EQ(rows(test, 1), (std::vector<std::string>{"MIXED   .OAC WELLS   .OAC"}));
}

TEST(DirectoryListing, NoMatchingFileIsFileNotFound) {
  TestProgram test;
  // The folder is not empty, so the failure comes from finding no name that fits.
  ASSERT_EQ(list(test, {"WELLS.DAT", "LONGERNAME.OAC"}), Ending::Failure);
  EXPECT_EQ(test.failure->code, FailureCode::FileNotFound);
  EXPECT_EQ(rows(test, 1), std::vector<std::string>{""});
}

TEST(DirectoryListing, ADriveTextThatNamesNoDriveIsFileNotFound) {
  // WELLS.OAC is present in each round, so only the drive text can cause the failure. Z is refused
  // here, while Y is accepted in the next test.
  for (std::string drive : {std::string("5"), std::string("Z"), std::string(" "), std::string(":"),
                            host::scanKey(host::ScanCode::kF1), std::string("AB")}) {
    TestProgram test;
    ASSERT_EQ(list(test, {"WELLS.OAC"}, drive + ":*.OAC"), Ending::Failure);
    EXPECT_EQ(test.failure->code, FailureCode::FileNotFound);
  }
}

TEST(DirectoryListing, AnyDriveLetterOrTheCurrentDriveLists) {
  for (const char* pattern : {"a:*.OAC", "Y:*.OAC", "@:*.OAC"}) {
    TestProgram test;
    ASSERT_EQ(list(test, {"WELLS.OAC"}, pattern), Ending::Returned) << pattern;
    EXPECT_EQ(rows(test, 1), std::vector<std::string>{"WELLS   .OAC"});
  }
}

TEST(DirectoryListing, DiskAnswersBecomeTheirFailures) {
  struct StatusCase {
    host::DiskStatus status;
    FailureCode failure;
  };
  // Two different disk answers share one failure code, DiskMediaError.
  for (const StatusCase& c :
       {StatusCase{host::DiskStatus::NotReady, FailureCode::DiskNotReady},
        StatusCase{host::DiskStatus::IoError, FailureCode::DiskMediaError},
        StatusCase{host::DiskStatus::MediaError, FailureCode::DiskMediaError}}) {
    TestProgram test;
    test.folder.write("WELLS.OAC", "x");
    // The wrapper goes to listDirectory directly, since the list helper would pass program.disk.
    // With WELLS.OAC there, the status set below is the only reason to fail.
    testing::FaultyDisk faulty(test.disk);
    faulty.findFailure = c.status;
    ASSERT_EQ(test.run([&](Program& program) {
      listDirectory(program.console.screen(), faulty, "A:*.OAC");
    }),
              Ending::Failure);
    EXPECT_EQ(test.failure->code, c.failure);
  }
}

TEST(DirectoryListing, AMappedDriveWhoseFolderIsMissingIsNotReady) {
  TestProgram test;
  // B is mapped to a folder that was not created, which has to differ from an existing folder
  // without a match: that one gives FileNotFound.
  host::FolderDisk disk(test.folder.path(), {{'B', test.folder.path() / "missing"}});
  ASSERT_EQ(
      test.run([&](Program& program) { listDirectory(program.console.screen(), disk, "B:*.OAC"); }),
      Ending::Failure);
  EXPECT_EQ(test.failure->code, FailureCode::DiskNotReady);
}

}  // namespace
}  // namespace oac
