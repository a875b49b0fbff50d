// Saving is crash-safe: a process killed at any moment of a save leaves the
// data file with either its old content or its new one, byte for byte, and
// nothing beside it that could be taken for a data file. A full disk and a
// read-only folder end the program with their failure and keep the old file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "console/failures.h"
#include "host/dos_name.h"
#include "store/data_file_reader.h"
#include "store/data_file_writer.h"
#include "tests/support/records.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

namespace fs = std::filesystem;
using testing::Ending;
using testing::recordOf;
using testing::TempFolder;
using testing::TestProgram;

// A full table; the generation tells the two contents apart in every record,
// and the second one is longer so that a file cut short shows as well.
std::vector<Record> fullTable(const std::string& generation) {
  std::vector<Record> records;
  for (int row = 1; row <= kTableRows; ++row) {
    char oac[16];
    std::snprintf(oac, sizeof oac, "%s%04d", generation.c_str(), row);
    records.push_back(recordOf(oac, row * 1.5, row));
  }
  return records;
}

// The bytes a save of the records writes as WELLS.OAC in the folder.
std::string savedBytes(const std::vector<Record>& records, const TempFolder& folder) {
  TestProgram t;
  host::FolderDisk disk(folder.path());
  Program program(t.console, disk);
  testing::putRecords(program, records);
  program.dataPath = "A:WELLS.OAC";
  saveRecords(program);
  return folder.read("WELLS.OAC");
}

std::string savedBytes(const std::vector<Record>& records) {
  return savedBytes(records, TempFolder());
}

// Host names in the folder that the program could take for data: any name that
// has an eight-plus-three form with the extension OAC.
std::vector<std::string> dataLikeNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const auto dosName = host::dosNameOfHostFile(name);
    if (dosName && dosName->extension == "OAC") names.push_back(name);
  }
  return names;
}

std::vector<std::string> otherNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename() != "WELLS.OAC") names.push_back(entry.path().filename().string());
  return names;
}

// The child's whole life: two programs over the same folder save their tables
// in turn until the parent kills it. It tells the parent once it is about to
// start saving, so that the parent's delay counts from there.
[[noreturn]] void saveForever(const fs::path& folder, const std::vector<Record>& oldRecords,
                              const std::vector<Record>& newRecords, int ready) {
  testing::ScriptedKeys keys;
  testing::SilentDisplay display;
  testing::BufferPrinter printer;
  host::FolderDisk disk(folder);
  Console console(display, keys, printer);
  Program newer(console, disk);
  Program older(console, disk);
  testing::putRecords(newer, newRecords);
  testing::putRecords(older, oldRecords);
  newer.dataPath = older.dataPath = "A:WELLS.OAC";
  const char byte = 'r';
  if (::write(ready, &byte, 1) != 1) ::_exit(2);
  try {
    for (;;) {
      saveRecords(newer);
      saveRecords(older);
    }
  } catch (...) {
  }
  ::_exit(3);  // a save failed: the parent sees a child that ended by itself
}

TEST(CrashSafeSave, AKilledSaveLeavesTheOldOrTheNewFileAndNothingThatLooksLikeData) {
  const std::vector<Record> oldRecords = fullTable("OLD");
  const std::vector<Record> newRecords = fullTable("NEWER");
  const std::string oldBytes = savedBytes(oldRecords);
  const std::string newBytes = savedBytes(newRecords);
  ASSERT_NE(oldBytes.size(), newBytes.size());

  // The first save writes the old content and tells how long a save takes here;
  // the kills reach a few saves past the first.
  TempFolder folder;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(savedBytes(oldRecords, folder), oldBytes);
  const double saveMicroseconds =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  const double longestDelay = std::clamp(4 * saveMicroseconds, 4000.0, 200000.0);
  int seenOld = 0, seenNew = 0, killedInsideASave = 0;
  std::size_t leftovers = 0;
  constexpr int kKills = 200;
  for (int kill = 0; kill < kKills; ++kill) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      saveForever(folder.path(), oldRecords, newRecords, ready[1]);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (!started) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      FAIL() << "the saving process did not start";
    }
    // From 2 microseconds to the longest delay, spread evenly on a log scale so
    // that each part of a save (create, write, flush, rename) gets its share.
    const auto delay = std::chrono::microseconds(
        static_cast<long>(2 * std::pow(longestDelay / 2, kill / double(kKills - 1))));
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the saving process ended by itself, status " << status;

    const std::string bytes = folder.read("WELLS.OAC");
    if (bytes == oldBytes) {
      ++seenOld;
    } else if (bytes == newBytes) {
      ++seenNew;
    } else {
      FAIL() << "after a kill at " << delay.count() << " us the data file holds " << bytes.size()
             << " bytes that are neither the old nor the new content";
    }
    ASSERT_EQ(dataLikeNames(folder.path()), std::vector<std::string>{"WELLS.OAC"});
    const auto others = otherNames(folder.path());
    for (const std::string& name : others) {
      // What a kill leaves is a hidden temporary file of the save.
      EXPECT_EQ(name.front(), '.') << name;
      EXPECT_TRUE(name.ends_with(".tmp")) << name;
    }
    // A kill never cleans up after an earlier one, so only a new leftover counts.
    if (others.size() > leftovers) ++killedInsideASave;
    leftovers = others.size();
  }
  // Kills landed at every stage: before the first rename, between renames and
  // while a temporary file stood beside the data.
  EXPECT_GT(seenOld, 0);
  EXPECT_GT(seenNew, 0);
  EXPECT_GT(killedInsideASave, 0);
  RecordProperty("old", seenOld);
  RecordProperty("new", seenNew);
  RecordProperty("insideASave", killedInsideASave);
  RecordProperty("leftovers", static_cast<int>(leftovers));

  // The leftovers do not disturb the next visit: the directory listing does not
  // show them, and a save and a load go on as usual.
  std::vector<host::DosName> found;
  host::FolderDisk disk(folder.path());
  ASSERT_EQ(disk.findFiles('A', {"*", "OAC"}, found), host::DiskStatus::Ok);
  EXPECT_EQ(found, (std::vector<host::DosName>{{"WELLS", "OAC"}}));
  EXPECT_EQ(savedBytes(newRecords, folder), newBytes);
  TestProgram t;
  Program reader(t.console, disk);
  reader.dataPath = "A:WELLS.OAC";
  loadRecords(reader);
  ASSERT_EQ(reader.tables.recordCount, kTableRows);
  EXPECT_EQ(reader.tables.sortedTable[kTableRows], newRecords.back());
}

// A program that saves its 200 new records over the old file in the folder.
struct SavingProgram {
  TestProgram t;
  std::string oldBytes = savedBytes(fullTable("OLD"));
  SavingProgram() {
    t.folder.write("WELLS.OAC", oldBytes);
    testing::putRecords(t.program, fullTable("NEWER"));
    t.program.dataPath = "A:WELLS.OAC";
    t.program.unsavedChanges = true;
  }
  Ending save() {
    return t.run([](Program& p) { saveRecords(p); });
  }
};

// The file size limit makes the host refuse the write part-way, as a full disk does.
TEST(CrashSafeSave, ADiskThatFillsEndsWithDiskFullAndKeepsTheOldFile) {
  SavingProgram s;
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 4096;
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const Ending ending = s.save();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);

  ASSERT_EQ(ending, Ending::Failure);
  EXPECT_EQ(s.t.failure->code, FailureCode::DiskFull);
  EXPECT_EQ(s.t.folder.read("WELLS.OAC"), s.oldBytes);
  EXPECT_TRUE(otherNames(s.t.folder.path()).empty());
  EXPECT_TRUE(s.t.program.unsavedChanges) << "the records were not saved";
}

TEST(CrashSafeSave, AReadOnlyFolderEndsWithDiskWriteProtectAndKeepsTheOldFile) {
  SavingProgram s;
  const fs::path folder = s.t.folder.path();
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(folder.c_str(), W_OK) == 0) {
    fs::permissions(folder, fs::perms::owner_all);
    GTEST_SKIP() << "permission bits do not stop this user (root)";
  }
  const Ending ending = s.save();
  fs::permissions(folder, fs::perms::owner_all);

  ASSERT_EQ(ending, Ending::Failure);
  EXPECT_EQ(s.t.failure->code, FailureCode::DiskWriteProtect);
  EXPECT_EQ(s.t.folder.read("WELLS.OAC"), s.oldBytes);
  EXPECT_TRUE(otherNames(folder).empty());
  EXPECT_TRUE(s.t.program.unsavedChanges);
}

}  // namespace
}  // namespace oac
