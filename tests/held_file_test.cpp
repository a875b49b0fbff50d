// The data file held from its load to its save: which host file a load
// takes, what the saved file keeps of the loaded one (mode, owner), what the
// save leaves in the folder, and what it remembers of the file it wrote.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/folder_files.h"
#include "store/data_file_reader.h"
#include "store/data_file_writer.h"
#include "tests/support/records.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

namespace fs = std::filesystem;
using testing::Ending;
using testing::namesIn;
using testing::numberedFile;
using testing::TestProgram;

struct stat statusOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

// Loads WELLS.OAC into a program of its own and saves it with one more record.
struct HeldWells {
  TestProgram test;
  HeldWells() { test.program.dataPath = "A:WELLS.OAC"; }
  Ending load() { return test.run(loadRecords); }
  Ending saveOneMore() {
    test.program.tables.sortedTable[test.program.tables.recordCount + 1] =
        testing::numberedRecord(test.program.tables.recordCount + 1);
    ++test.program.tables.recordCount;
    return test.run(saveRecords);
  }
  fs::path path(const std::string& name) const { return test.folder.path() / name; }
};

// ---- the host file a load takes -------------------------------------------------

TEST(HeldFile, TheLoadTakesTheNameSpelledExactlyElseOneDifferingInCase) {
  struct NameCase {
    std::vector<std::string> names;  // each holds one record of its own
    std::string taken;
  };
  const NameCase cases[] = {
      {{"WELLS.OAC"}, "WELLS.OAC"},
      {{"wells.oac"}, "wells.oac"},
      {{"wells.oac", "Wells.Oac"}, "Wells.Oac"},  // the first of them in byte order
      {{"wells.oac", "WELLS.OAC", "Wells.oac"}, "WELLS.OAC"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.taken);
    HeldWells held;
    std::map<std::string, std::string> bytes;
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      bytes[c.names[i]] = numberedFile(1, 10 * static_cast<int>(i + 1));
      held.test.folder.write(c.names[i], bytes[c.names[i]]);
    }
    ASSERT_EQ(held.load(), Ending::Returned);
    const int taken = 10 * static_cast<int>(std::find(c.names.begin(), c.names.end(), c.taken) -
                                            c.names.begin() + 1);
    EXPECT_EQ(held.test.program.tables.sortedTable[1], testing::numberedRecord(taken));
    ASSERT_EQ(held.saveOneMore(), Ending::Returned);
    // The save went to the file loaded, under its own name; the others stay.
    bytes[c.taken] = dataFileBytes(held.test.program.tables.sortedTable, 2);
    for (const auto& [name, content] : bytes) EXPECT_EQ(held.test.folder.read(name), content);
    EXPECT_EQ(namesIn(held.test.folder.path()).size(), c.names.size());
  }
}

// ---- what the saved file keeps ------------------------------------------------

TEST(HeldFile, TheSavedFileKeepsTheLoadedFilesMode) {
  for (const mode_t mode : {0600, 0640, 0644, 0664}) {
    HeldWells held;
    held.test.folder.write("WELLS.OAC", numberedFile(1));
    ASSERT_EQ(::chmod(held.path("WELLS.OAC").c_str(), mode), 0);
    ASSERT_EQ(held.load(), Ending::Returned);
    ASSERT_EQ(held.saveOneMore(), Ending::Returned);
    EXPECT_EQ(statusOf(held.path("WELLS.OAC")).st_mode & 07777, mode) << std::oct << mode;
  }
}

// The new file is made with the process's owner and, in a folder whose group
// is given to new files (set-group-ID), the folder's group: the save gives it
// the loaded file's owner and group wherever they differ from that.
TEST(HeldFile, TheSavedFileKeepsTheLoadedFilesOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give files to another user";
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
  struct OwnerCase {
    const char* what;
    uid_t owner;
    gid_t group;
    bool groupGivingFolder;
  };
  const OwnerCase cases[] = {
      {"the process's own", 0, 0, false},
      {"another user's", nobody->pw_uid, nobody->pw_gid, false},
      {"the process's own in a folder giving another group", 0, 0, true},
      {"another user's in a folder giving another group", nobody->pw_uid, 0, true},
  };
  for (const OwnerCase& c : cases) {
    SCOPED_TRACE(c.what);
    HeldWells held;
    if (c.groupGivingFolder) {
      ASSERT_EQ(::chown(held.test.folder.path().c_str(), 0, nobody->pw_gid), 0);
      ASSERT_EQ(::chmod(held.test.folder.path().c_str(), 02770), 0);
    }
    held.test.folder.write("WELLS.OAC", numberedFile(1));
    ASSERT_EQ(::chown(held.path("WELLS.OAC").c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(held.path("WELLS.OAC").c_str(), 0640), 0);
    ASSERT_EQ(held.load(), Ending::Returned);
    ASSERT_EQ(held.saveOneMore(), Ending::Returned);
    const struct stat saved = statusOf(held.path("WELLS.OAC"));
    EXPECT_EQ(saved.st_uid, c.owner);
    EXPECT_EQ(saved.st_gid, c.group);
    EXPECT_EQ(saved.st_mode & 07777, 0640u);
    EXPECT_EQ(held.test.folder.read("WELLS.OAC"), numberedFile(2));
  }
}

// ---- what the save leaves in the folder -----------------------------------------

// A save killed before its rename leaves its temporary file behind; the next
// save of a held file removes from its folder those whose process is gone, and
// those of another machine once a day old, and nothing else.
TEST(HeldFile, TheSaveRemovesOnlyTheTemporaryFilesOfKilledSaves) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string otherMachine = "0123456789abcdef" == host::folder_files::machineTag()
                                       ? "fedcba9876543210"
                                       : "0123456789abcdef";
  struct Leftover {
    std::string name;
    bool dayOld;
    bool swept;
  };
  const Leftover leftovers[] = {
      {host::folder_files::temporaryNameOf(gone, 12345), false, true},
      {host::folder_files::temporaryNameOf(::getpid(), 77), false, false},  // this very process
      {host::folder_files::temporaryNameOf(::getppid(), 678), false, false},  // a save running
      {".oac-save-" + otherMachine + "-" + std::to_string(gone) + "-1.tmp", false, false},
      {".oac-save-" + otherMachine + "-" + std::to_string(gone) + "-2.tmp", true, true},
      {".oac-save-notes.tmp", true, false},
  };
  HeldWells held;
  held.test.folder.write("WELLS.OAC", numberedFile(1));
  ASSERT_EQ(held.load(), Ending::Returned);
  // Made after the load: the save looks at the folder as it is then.
  std::set<std::string> kept{"WELLS.OAC"};
  for (const Leftover& leftover : leftovers) {
    held.test.folder.write(leftover.name, "left");
    if (leftover.dayOld) {
      const timespec times[2] = {{::time(nullptr) - 25 * 3600, 0},
                                 {::time(nullptr) - 25 * 3600, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, held.path(leftover.name).c_str(), times, 0), 0);
    }
    if (!leftover.swept) kept.insert(leftover.name);
  }
  ASSERT_EQ(held.saveOneMore(), Ending::Returned);
  EXPECT_EQ(namesIn(held.test.folder.path()), kept);
  // A second save finds the folder read from its start again.
  held.test.folder.write(leftovers[0].name, "left again");
  ASSERT_EQ(held.saveOneMore(), Ending::Returned);
  EXPECT_EQ(namesIn(held.test.folder.path()), kept);
  EXPECT_EQ(held.test.folder.read("WELLS.OAC"), numberedFile(3));
}

// The sweep reads the folder at every save; where the folder is the user's own
// that changes nothing of it but its entries (its access time would be one
// more change for the save to put on the disk).
TEST(HeldFile, TheSaveLeavesTheFoldersAccessTime) {
  HeldWells held;
  held.test.folder.write("WELLS.OAC", numberedFile(1));
  const timespec longAgo[2] = {{::time(nullptr) - 3600, 0}, {0, UTIME_OMIT}};
  ASSERT_EQ(::utimensat(AT_FDCWD, held.test.folder.path().c_str(), longAgo, 0), 0);
  const time_t before = statusOf(held.test.folder.path()).st_atim.tv_sec;
  ASSERT_EQ(held.load(), Ending::Returned);
  ASSERT_EQ(held.saveOneMore(), Ending::Returned);
  ASSERT_EQ(held.saveOneMore(), Ending::Returned);
  EXPECT_EQ(statusOf(held.test.folder.path()).st_atim.tv_sec, before);
  EXPECT_EQ(held.test.folder.read("WELLS.OAC"), numberedFile(3));
}

// ---- what the save remembers of the file it wrote --------------------------------

// The next save knows the file just written by its bytes too: touched, or
// copied over with the same bytes, it is no other version.
TEST(HeldFile, TheFileJustSavedIsKnownByItsBytes) {
  for (const bool copiedOver : {false, true}) {
    SCOPED_TRACE(copiedOver ? "copied over" : "touched");
    HeldWells held;
    held.test.folder.write("WELLS.OAC", numberedFile(1));
    ASSERT_EQ(held.load(), Ending::Returned);
    ASSERT_EQ(held.saveOneMore(), Ending::Returned);
    const std::string saved = held.test.folder.read("WELLS.OAC");
    if (copiedOver) {
      held.test.folder.write("copy.tmp", saved);
      fs::rename(held.path("copy.tmp"), held.path("WELLS.OAC"));
    } else {
      const timespec later[2] = {{0, UTIME_NOW}, {::time(nullptr) + 100, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, held.path("WELLS.OAC").c_str(), later, 0), 0);
    }
    ASSERT_EQ(held.saveOneMore(), Ending::Returned);  // no notice waits for a key
    EXPECT_EQ(namesIn(held.test.folder.path()), (std::set<std::string>{"WELLS.OAC"}));
    EXPECT_EQ(held.test.folder.read("WELLS.OAC"), numberedFile(3));
    EXPECT_EQ(held.test.console.screen().rowText(1), "");
  }
}

}  // namespace
}  // namespace oac
