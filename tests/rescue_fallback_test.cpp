// The rescue of unsaved changes lands somewhere the user will find it: beside
// the data file when it can, else in the state folder, the working folder or
// the temporary folder, named on the screen by its full path.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "console/failures.h"
#include "host/folder_disk.h"
#include "host/rescue_places.h"
#include "store/data_file_reader.h"
#include "store/data_file_writer.h"
#include "store/rescue_file.h"
#include "tests/support/loaded_wells.h"
#include "tests/support/records.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

namespace fs = std::filesystem;
using testing::Ending;
using testing::TempFolder;

// Drive B holds WELLS.OAC of three records, loaded and then changed; the
// fallback places are folders of their own.
struct ChangedWells : testing::LoadedWells {
  // Without this flag rescueUnsavedChanges returns an empty optional and writes nothing.
  ChangedWells() { program.unsavedChanges = true; }
  fs::path place(const std::string& name) const { return places.path() / name; }
  // A place that no one can write: a path under a regular file.
  fs::path blocked(const std::string& name) const {
    // A regular file stands where a folder would be needed, so neither making the folder nor
    // opening a file in it can succeed. This holds even for a user whom permission bits do not
    // stop.
    places.write("file-" + name, "");
    return place("file-" + name) / name;
  }
  // Call this before the tables change again: it lays out the first three rows of the sorted table
  // as they are now.
  std::string expectedBytes() const { return dataFileBytes(program.tables.sortedTable, 3); }
  std::string noticeAfter(const RescueOutcome& outcome) {
    writeRescueNotice(test.console, outcome);
    // The notice ends its line, so the cursor is already on the row below it; the text is one row
    // up.
    return test.console.screen().rowText(test.console.screen().row() - 1);
  }
};

TEST(RescueFallback, BesideTheDataFileTheNoticeNamesTheFileAlone) {
  ChangedWells wells;
  wells.disk.setRescueFallbacks({wells.place("state")});
  const auto rescue = rescueUnsavedChanges(wells.program);
  ASSERT_TRUE(rescue && rescue->written);
  EXPECT_EQ(rescue->fileName, "WELLS.OAC.rescue");
  EXPECT_EQ(wells.data.read("WELLS.OAC.rescue"), wells.expectedBytes());
  // A fallback folder is made only when the rescue comes to it, so a rescue that succeeds beside
  // the data file leaves no empty folder behind.
  EXPECT_FALSE(fs::exists(wells.place("state")));
}

TEST(RescueFallback, EachPlaceThatFailsPassesTheRescueToTheNext) {
  struct PlaceCase {
    const char* what;
    bool stateWorks, workWorks, tempWorks;
    const char* landsIn;  // nullptr: nowhere
  };
  // Each case blocks one more place from the front of the list. In the third, state and work both
  // fail, so the file must land in temp; in the last there is no place left and the outcome is
  // "not written".
  for (const PlaceCase& c : {PlaceCase{"the state folder first", true, true, true, "state"},
                             PlaceCase{"then the working folder", false, true, true, "work"},
                             PlaceCase{"then the temporary folder", false, false, true, "temp"},
                             PlaceCase{"nowhere at all", false, false, false, nullptr}}) {
    SCOPED_TRACE(c.what);
    ChangedWells wells;
    fs::remove_all(wells.data.path());  // the data file's folder is gone
    // The working and temporary folders have to exist beforehand, as they would on a real system.
    // The state folder is left unmade, because making it is part of the rescue.
    fs::create_directory(wells.place("work"));
    fs::create_directory(wells.place("temp"));
    wells.disk.setRescueFallbacks(
        {c.stateWorks ? wells.place("state") / "oac" : wells.blocked("state"),
         c.workWorks ? wells.place("work") : wells.blocked("work"),
         c.tempWorks ? wells.place("temp") : wells.blocked("temp")});

    const auto rescue = rescueUnsavedChanges(wells.program);
    ASSERT_TRUE(rescue);
    // A rescue that fails everywhere still returns an outcome, so that the notice can tell the
    // user; only "nothing to rescue" gives an empty optional.
    if (!c.landsIn) {
      EXPECT_FALSE(rescue->written);
      EXPECT_EQ(wells.noticeAfter(*rescue), "UNSAVED CHANGES COULD NOT BE WRITTEN");
      continue;
    }
    ASSERT_TRUE(rescue->written);
    // The state case lands one level deeper, in the "oac" folder, which did not exist and neither
    // did its parent.
    const fs::path folder =
        std::string(c.landsIn) == "state" ? wells.place("state") / "oac" : wells.place(c.landsIn);
    const fs::path expected = folder / "WELLS.OAC.rescue";
    // In a fallback place the name is the full path, unlike the bare file name given beside the
    // data file.
    EXPECT_EQ(rescue->fileName, expected.string());
    EXPECT_EQ(testing::fileBytes(expected), wells.expectedBytes());
    EXPECT_EQ(wells.noticeAfter(*rescue), "UNSAVED CHANGES WRITTEN TO " + expected.string());
    struct stat info {};
    ASSERT_EQ(::stat(expected.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode. 0600 lets the owner alone read and write the
    // rescued records.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
}

TEST(RescueFallback, TheStateFolderIsMadeForItsOwnerAndNothingIsWrittenOver) {
  ChangedWells wells;
  fs::remove_all(wells.data.path());
  const fs::path state = wells.place("state") / "oac";
  wells.disk.setRescueFallbacks({state});
  // The first rescue takes the plain name, so the second, from the same unchanged program, has to
  // move on to ".1".
  ASSERT_TRUE(rescueUnsavedChanges(wells.program)->written);
  const auto second = rescueUnsavedChanges(wells.program);
  ASSERT_TRUE(second && second->written);
  EXPECT_EQ(second->fileName, (state / "WELLS.OAC.rescue.1").string());
  // owner_all is 0700: a folder made by the rescue is closed to group and others.
  EXPECT_EQ(fs::status(state).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(RescueFallback, AReadOnlyFolderSendsTheRescueToTheStateFolder) {
  ChangedWells wells;
  // Read and execute still let the data file be found and opened; what is missing is the right to
  // create a new file beside it.
  fs::permissions(wells.data.path(), fs::perms::owner_read | fs::perms::owner_exec);
  // A superuser passes the check despite the bits, and then the rescue would land beside the data
  // file. The bits are put back before the skip, so that the folder can be cleaned up.
  if (::access(wells.data.path().c_str(), W_OK) == 0) {
    fs::permissions(wells.data.path(), fs::perms::owner_all);
    GTEST_SKIP() << "permission bits do not stop this user";
  }
  const fs::path state = wells.place("state");
  wells.disk.setRescueFallbacks({state});
  const auto rescue = rescueUnsavedChanges(wells.program);
  // Restored before the assertions, since a failed ASSERT leaves the test at once and the folder
  // would stay read-only.
  fs::permissions(wells.data.path(), fs::perms::owner_all);
  ASSERT_TRUE(rescue && rescue->written);
  EXPECT_EQ(rescue->fileName, (state / "WELLS.OAC.rescue").string());
  EXPECT_EQ(testing::fileBytes(state / "WELLS.OAC.rescue"), wells.expectedBytes());
}

// In a child, whose file-size limit does not bind the tests: the save that
// passes the limit is "Disk full" and keeps the old file, and the rescue of the
// same bytes is still written, the soft limit being raised to the hard one.
TEST(RescueFallback, AFileSizeLimitStopsTheSaveButNotTheRescue) {
  ChangedWells wells;
  for (int row = 1; row <= 50; ++row)
    wells.program.tables.sortedTable[row] = testing::numberedRecord(row);
  wells.program.tables.recordCount = 50;
  // Taken before the fork, so the parent holds the expected bytes whatever the child does.
  const std::string saved = dataFileBytes(wells.program.tables.sortedTable, 50);
  // The child has its own copy of the tables and limits but shares the folders on disk, which is
  // how the parent can examine the files afterwards.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past 1024 bytes returns an error instead of killing the
    // process. The hard limit stays unlimited, which leaves the rescue room to raise the soft one.
    const rlimit limit{1024, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The child leaves by _exit, so no destructors run in it and the folders remain for the
    // parent. Its exit code tells which step went wrong.
    if (wells.test.run([&](Program&) { saveRecords(wells.program); }) != Ending::Failure ||
        wells.test.failure->code != FailureCode::DiskFull)
      ::_exit(1);
    const auto rescue = rescueUnsavedChanges(wells.program);
    ::_exit(rescue && rescue->written && rescue->fileName == "WELLS.OAC.rescue" ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save was not Disk full; 2: no rescue";
  EXPECT_EQ(wells.data.read("WELLS.OAC"), testing::numberedFile(3));
  EXPECT_EQ(wells.data.read("WELLS.OAC.rescue"), saved);
}

// ---- the places, from the environment ---------------------------------------

class Environment {
 public:
  // The old value is copied before the change, because setenv and unsetenv may invalidate the
  // pointer from getenv. A null value means the variable is unset for the object's lifetime.
  Environment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // A variable that did not exist before is removed again, not left as an empty text.
  ~Environment() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name has to outlive the object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(RescueFallbackFolders, ComeFromTheStateHomeTheWorkingFolderAndTheTemporaryFolder) {
  struct EnvironmentCase {
    const char *state, *home, *temporary;
    std::vector<fs::path> folders;
  };
  // The rows after the first are the edge cases. A relative state home is ignored in favour of the
  // one under HOME, and an empty TMPDIR counts as unset and gives /tmp. With neither state home
  // nor HOME there is no state folder, and a temporary folder equal to the working folder is
  // listed once. A trailing slash does no harm in "/w/", which gives "/w/oac", and stays in
  // "/tmp/".
  const EnvironmentCase cases[] = {
      {"/s", "/h", "/t", {"/s/oac", "/w", "/t"}},
      {nullptr, "/h", nullptr, {"/h/.local/state/oac", "/w", "/tmp"}},
      {"relative", "/h", "", {"/h/.local/state/oac", "/w", "/tmp"}},
      {nullptr, nullptr, "/w", {"/w"}},
      {"/w/", nullptr, "/tmp/", {"/w/oac", "/w", "/tmp/"}},
  };
  for (const EnvironmentCase& c : cases) {
    // Declared inside the loop, so each case's values are undone before the next case sets its
    // own.
    Environment state("XDG_STATE_HOME", c.state), home("HOME", c.home),
        temporary("TMPDIR", c.temporary);
    EXPECT_EQ(host::rescueFallbackFolders("/w"), c.folders)
        << (c.state ? c.state : "-") << " " << (c.home ? c.home : "-") << " "
        << (c.temporary ? c.temporary : "-");
  }
}

}  // namespace
}  // namespace oac
