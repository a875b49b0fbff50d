// Saving on a real small disk: a memory file system of a few pages that fills
// up, and one mounted read-only. Mounting needs root; elsewhere these skip (the
// permission-bit tests of the folder disk cover ordinary users).

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "console/failures.h"
#include "store/data_file_reader.h"
#include "store/data_file_writer.h"
#include "store/rescue_file.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

namespace fs = std::filesystem;
using testing::Ending;

class SmallDisk : public ::testing::Test {
 protected:
  // Mounts a memory file system of the given size on a fresh folder; when it
  // cannot, the test is skipped (the caller returns at IsSkipped()).
  void mountSmallDisk(std::size_t bytes) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, options.c_str()) != 0)
      GTEST_SKIP() << "this machine lets no test mount a file system";
    mounted_ = true;
  }
  void remountReadOnly() {
    ASSERT_EQ(::mount("tmpfs", folder_.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr),
              0);
  }
  void TearDown() override {
    if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
  }

  // Saves 200 records over WELLS.OAC on the small disk.
  Ending saveTwoHundredRecords() {
    host::FolderDisk disk(folder_.path());
    Program program(test_.console, disk);
    for (int row = 1; row <= kTableRows; ++row)
      program.tables.sortedTable[row] = testing::numberedRecord(row);
    program.tables.recordCount = kTableRows;
    program.dataPath = "A:WELLS.OAC";
    return test_.run([&](Program&) { saveRecords(program); });
  }

  std::set<std::string> namesOnDisk() const { return testing::namesIn(folder_.path()); }

  testing::TempFolder folder_;
  testing::TestProgram test_;
  bool mounted_ = false;
};

TEST_F(SmallDisk, ADiskThatFillsEndsWithDiskFullAndKeepsTheOldFile) {
  const std::string oldBytes = testing::numberedFile(3);
  mountSmallDisk(oldBytes.size() + 2 * 4096);
  if (IsSkipped()) return;
  folder_.write("WELLS.OAC", oldBytes);

  ASSERT_EQ(saveTwoHundredRecords(), Ending::Failure);
  EXPECT_EQ(test_.failure->code, FailureCode::DiskFull);
  EXPECT_EQ(folder_.read("WELLS.OAC"), oldBytes);
  EXPECT_EQ(namesOnDisk(), std::set<std::string>{"WELLS.OAC"}) << "no temporary file is left";
}

TEST_F(SmallDisk, AReadOnlyDiskEndsWithDiskWriteProtectAndKeepsTheOldFile) {
  const std::string oldBytes = testing::numberedFile(3);
  mountSmallDisk(64 * 1024);
  if (IsSkipped()) return;
  folder_.write("WELLS.OAC", oldBytes);
  remountReadOnly();

  ASSERT_EQ(saveTwoHundredRecords(), Ending::Failure);
  EXPECT_EQ(test_.failure->code, FailureCode::DiskWriteProtect);
  EXPECT_EQ(folder_.read("WELLS.OAC"), oldBytes);
  EXPECT_EQ(namesOnDisk(), std::set<std::string>{"WELLS.OAC"});
}

TEST_F(SmallDisk, ANewFileOnAReadOnlyDiskIsWriteProtected) {
  mountSmallDisk(64 * 1024);
  if (IsSkipped()) return;
  remountReadOnly();
  ASSERT_EQ(saveTwoHundredRecords(), Ending::Failure);
  EXPECT_EQ(test_.failure->code, FailureCode::DiskWriteProtect);
  EXPECT_TRUE(namesOnDisk().empty());
}

// The save fails, and the rescue of the same records cannot go beside the data
// file either: it lands in the state folder, and the notice gives its path.
class SmallDiskRescue : public SmallDisk {
 protected:
  void expectRescueInTheStateFolder(FailureCode failure) {
    host::FolderDisk disk(folder_.path());
    disk.setRescueFallbacks({state_.path()});
    Program program(test_.console, disk);
    for (int row = 1; row <= kTableRows; ++row)
      program.tables.sortedTable[row] = testing::numberedRecord(row);
    program.tables.recordCount = kTableRows;
    program.dataPath = program.loadedDataPath = "A:WELLS.OAC";
    program.unsavedChanges = true;
    ASSERT_EQ(test_.run([&](Program&) { saveRecords(program); }), Ending::Failure);
    EXPECT_EQ(test_.failure->code, failure);

    const auto rescue = rescueUnsavedChanges(program);
    ASSERT_TRUE(rescue && rescue->written);
    const fs::path landed = state_.path() / "WELLS.OAC.rescue";
    EXPECT_EQ(rescue->fileName, landed.string());
    EXPECT_EQ(state_.read("WELLS.OAC.rescue"),
              dataFileBytes(program.tables.sortedTable, kTableRows));
    writeRescueNotice(test_.console, *rescue);
    EXPECT_EQ(test_.console.screen().rowText(test_.console.screen().row() - 1),
              "UNSAVED CHANGES WRITTEN TO " + landed.string());
    EXPECT_EQ(namesOnDisk(), std::set<std::string>{"WELLS.OAC"});
  }
  testing::TempFolder state_;
};

TEST_F(SmallDiskRescue, AFullDiskSendsTheRescueToTheStateFolder) {
  const std::string oldBytes = testing::numberedFile(3);
  mountSmallDisk(oldBytes.size() + 2 * 4096);
  if (IsSkipped()) return;
  folder_.write("WELLS.OAC", oldBytes);
  expectRescueInTheStateFolder(FailureCode::DiskFull);
  EXPECT_EQ(folder_.read("WELLS.OAC"), oldBytes);
}

TEST_F(SmallDiskRescue, AReadOnlyDiskSendsTheRescueToTheStateFolder) {
  const std::string oldBytes = testing::numberedFile(3);
  mountSmallDisk(64 * 1024);
  if (IsSkipped()) return;
  folder_.write("WELLS.OAC", oldBytes);
  remountReadOnly();
  expectRescueInTheStateFolder(FailureCode::DiskWriteProtect);
  EXPECT_EQ(folder_.read("WELLS.OAC"), oldBytes);
}

}  // namespace
}  // namespace oac
