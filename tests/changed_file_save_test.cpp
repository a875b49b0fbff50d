// A save never silently throws away someone else's save: when the data file on
// the disk is no longer the one loaded (or last saved), the other version is
// kept beside it under a new name, the records are written all the same, and
// one line says so before the menu comes back. A symbolic link that appears
// under the name is never followed.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "store/data_file_reader.h"
#include "store/data_file_writer.h"
#include "tests/support/buffer_printer.h"
#include "tests/support/records.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/silent_display.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

namespace fs = std::filesystem;
using testing::Ending;
using testing::namesIn;
using testing::numberedFile;
using testing::numberedRecord;
using testing::TempFolder;
using testing::TestProgram;

const std::string kLoaded = numberedFile(2);          // the file as loaded
const std::string kOurs = numberedFile(3);            // the records as saved
// As many records as were loaded, but numbered from 10, so the contents differ from both kLoaded
// and kOurs.
const std::string kTheirs = numberedFile(2, 10);      // someone else's save
const std::string kChangedLine = "FILE CHANGED BY SOMEONE ELSE: THEIR VERSION KEPT AS ";
const std::string kRemovedLine = "FILE REMOVED BY SOMEONE ELSE: WRITTEN AGAIN AS ";

// A program that has loaded WELLS.OAC (two records) and added a third.
struct LoadedProgram {
  TestProgram test;
  // The name on the disk may differ from the name in dataPath, as "wells.oac" does in one test;
  // the load has to find it all the same.
  explicit LoadedProgram(const std::string& hostName = "WELLS.OAC") {
    test.folder.write(hostName, kLoaded);
    test.program.dataPath = "A:WELLS.OAC";
    EXPECT_EQ(test.run(loadRecords), Ending::Returned);
    // The third record goes straight into the sorted table, which the save writes from. That
    // bypasses the entry, so the count and the unsaved mark are set by hand.
    test.program.tables.sortedTable[3] = numberedRecord(3);
    test.program.tables.recordCount = 3;
    test.program.unsavedChanges = true;
  }
  fs::path path(const std::string& name) const { return test.folder.path() / name; }
  // Saves; the keys are what is pressed after it.
  Ending save(const std::string& keys = "") {
    // The keys are queued before the save runs. With none, Ending::Returned proves that the save
    // waited for no key, since a wait would end in KeysRanOut.
    test.keys.type(keys);
    return test.run(saveRecords);
  }
  std::string firstRow() const { return test.console.screen().rowText(1); }
};

// Truncates and refills the same file, so it stays the same file on the disk and only its contents
// and times change. The stream is a temporary, closed at the end of the statement, so the bytes
// are written before the function returns.
void rewriteInPlace(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Puts a different file under the name, as a program does that writes a new file and renames it.
// The rename uses up other.tmp, so it does not show in the folder listings compared later.
void renameOver(const fs::path& file, const std::string& bytes) {
  const fs::path other = file.parent_path() / "other.tmp";
  std::ofstream(other, std::ios::binary) << bytes;
  fs::rename(other, file);
}

// Moves the modification time on without changing a byte.
void touch(const fs::path& file) {
  // The first entry is the access time, the second the modification time. 100 seconds ahead is a
  // difference that even a coarse file clock shows.
  const timespec later[2] = {{0, UTIME_NOW}, {::time(nullptr) + 100, 123456789}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), later, 0), 0);
}

// ---- someone else's save is kept ------------------------------------------------

TEST(ChangedFileSave, AnotherVersionIsKeptAsTheirsAndTheRecordsAreWritten) {
  struct ChangeCase {
    const char* name;
    std::function<void(const fs::path&)> change;
  };
  const ChangeCase cases[] = {
      {"rewritten in place", [](const fs::path& f) { rewriteInPlace(f, kTheirs); }},
      {"replaced by a rename", [](const fs::path& f) { renameOver(f, kTheirs); }},
      {"rewritten with the size it had", [](const fs::path& f) {
         // One byte changed and the length kept: a comparison of sizes alone would miss this.
         std::string same = kLoaded;
         same[1] = 'X';
         rewriteInPlace(f, same);
       }},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedProgram loaded;
    c.change(loaded.path("WELLS.OAC"));
    // Read after the change and before the save: these are the bytes that must turn up under the
    // new name.
    const std::string before = loaded.test.folder.read("WELLS.OAC");
    ASSERT_EQ(loaded.save("x"), Ending::Returned);
    EXPECT_EQ(loaded.test.folder.read("WELLS.OAC"), kOurs);
    EXPECT_EQ(loaded.test.folder.read("WELLS.OAC.theirs"), before);
    // The exact set of names also shows that the save left no temporary file behind.
    EXPECT_EQ(namesIn(loaded.test.folder.path()),
              (std::set<std::string>{"WELLS.OAC", "WELLS.OAC.theirs"}));
    EXPECT_EQ(loaded.firstRow(), kChangedLine + "WELLS.OAC.theirs");
    EXPECT_EQ(loaded.test.keys.remaining(), 0u);
    EXPECT_FALSE(loaded.test.program.unsavedChanges);
  }
}

// With no key to answer the notice the run stops there, and the records are already on the disk.
// Ending the program at the notice therefore loses nothing.
TEST(ChangedFileSave, TheNoticeWaitsForAKeyWithTheRecordsAlreadyWritten) {
  LoadedProgram loaded;
  rewriteInPlace(loaded.path("WELLS.OAC"), kTheirs);
  EXPECT_EQ(loaded.save(), Ending::KeysRanOut);
  EXPECT_EQ(loaded.firstRow(), kChangedLine + "WELLS.OAC.theirs");
  EXPECT_EQ(loaded.test.console.screen().rowText(2), "");
  EXPECT_EQ(loaded.test.folder.read("WELLS.OAC"), kOurs);
}

// The names are tried in the order .theirs, .theirs.1, .theirs.2, and the first free one is taken.
TEST(ChangedFileSave, AnEarlierTheirsFileIsNeverWrittenOver) {
  LoadedProgram loaded;
  loaded.test.folder.write("WELLS.OAC.theirs", "first");
  loaded.test.folder.write("WELLS.OAC.theirs.1", "second");
  renameOver(loaded.path("WELLS.OAC"), kTheirs);
  ASSERT_EQ(loaded.save("x"), Ending::Returned);
  EXPECT_EQ(loaded.test.folder.read("WELLS.OAC.theirs"), "first");
  EXPECT_EQ(loaded.test.folder.read("WELLS.OAC.theirs.1"), "second");
  EXPECT_EQ(loaded.test.folder.read("WELLS.OAC.theirs.2"), kTheirs);
  EXPECT_EQ(loaded.firstRow(), kChangedLine + "WELLS.OAC.theirs.2");
}

// With no free name left for the other version, the save fails and takes
// nothing: the other version stays under the name, the changes stay unsaved
// (for the rescue), and no temporary file is left.
TEST(ChangedFileSave, AnOtherVersionThatCannotBeKeptIsNotWrittenOver) {
  LoadedProgram loaded;
  loaded.test.folder.write("WELLS.OAC.theirs", "0");
  // With .theirs itself, the numbers 1 to 999 take all 1000 names that a save tries. Together with
  // WELLS.OAC that makes the 1001 files counted at the end.
  for (int n = 1; n < 1000; ++n)
    loaded.test.folder.write("WELLS.OAC.theirs." + std::to_string(n), "n");
  rewriteInPlace(loaded.path("WELLS.OAC"), kTheirs);
  ASSERT_EQ(loaded.save("x"), Ending::Failure);
  EXPECT_EQ(loaded.test.failure->code, FailureCode::TooManyFiles);
  EXPECT_EQ(loaded.test.folder.read("WELLS.OAC"), kTheirs);
  EXPECT_EQ(loaded.test.folder.read("WELLS.OAC.theirs"), "0");
  EXPECT_TRUE(loaded.test.program.unsavedChanges);
  EXPECT_EQ(namesIn(loaded.test.folder.path()).size(), 1001u);
}

// In a shared folder the other version is often another user's file. The
// program runs as nobody in a child; the other user is root, whose save leaves
// a file that everyone may write (else the save is "Disk Write Protect").
TEST(ChangedFileSave, AnotherUsersVersionIsKeptBesideTheUsersOwnSave) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to be a second user";
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
  TempFolder shared;
  shared.write("WELLS.OAC", kLoaded);
  // The child needs to own the folder to create and rename files in it once it is no longer root.
  ASSERT_EQ(::chown(shared.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  ASSERT_EQ(::chown((shared.path() / "WELLS.OAC").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  // Two pipes keep the processes in step: the child loads and writes to loaded, the parent then
  // replaces the file and writes to changed, and only after that does the child save. Without them
  // the change could fall before the load or after the save.
  int loaded[2], changed[2];
  ASSERT_EQ(::pipe(loaded), 0);
  ASSERT_EQ(::pipe(changed), 0);
  const pid_t child = ::fork();
  // The child leaves only through _exit, so it runs no destructors or exit handlers on its copy of
  // the parent's state. Its status tells what happened: 0 for the right notice, 1 for another
  // first row, 2 for an exception, 3 for a failed change of user, 4 for a broken pipe.
  if (child == 0) {
    // The group goes first: after setuid the process is no longer root and may not change it.
    if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(3);
    testing::ScriptedKeys keys;
    testing::SilentDisplay display;
    testing::BufferPrinter printer;
    Console console(display, keys, printer);
    host::FolderDisk disk(shared.path());
    Program program(console, disk);
    char byte = 0;
    try {
      program.dataPath = "A:WELLS.OAC";
      loadRecords(program);
      program.tables.sortedTable[3] = numberedRecord(3);
      program.tables.recordCount = 3;
      if (::write(loaded[1], "l", 1) != 1 || ::read(changed[0], &byte, 1) != 1) ::_exit(4);
      keys.type("x");
      saveRecords(program);
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(console.screen().rowText(1) == kChangedLine + "WELLS.OAC.theirs" ? 0 : 1);
  }
  char byte = 0;
  ASSERT_EQ(::read(loaded[0], &byte, 1), 1);
  // With the usual mask the new file would lose its write permission for others. The old mask is
  // put back right after the file is made.
  const mode_t mask = ::umask(0);
  renameOver(shared.path() / "WELLS.OAC", kTheirs);  // root's own save, mode 0666
  ::umask(mask);
  ASSERT_EQ(::write(changed[1], "c", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  for (int fd : {loaded[0], loaded[1], changed[0], changed[1]}) ::close(fd);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(shared.read("WELLS.OAC"), kOurs);
  EXPECT_EQ(shared.read("WELLS.OAC.theirs"), kTheirs);
  EXPECT_EQ(namesIn(shared.path()), (std::set<std::string>{"WELLS.OAC", "WELLS.OAC.theirs"}));
  // The owner tells a rename from a copy: a copy made by the child would belong to nobody, not to
  // root.
  struct stat kept {};
  ASSERT_EQ(::stat((shared.path() / "WELLS.OAC.theirs").c_str(), &kept), 0);
  EXPECT_EQ(kept.st_uid, 0u) << "the other version is root's file itself";
}

// The program asked for WELLS.OAC but loaded wells.oac. The save, the kept version and the notice
// must all use the name on the disk, or the folder would end up with two spellings.
TEST(ChangedFileSave, TheHostNameOfTheLoadedFileIsKeptAndNamed) {
  LoadedProgram loaded("wells.oac");
  rewriteInPlace(loaded.path("wells.oac"), kTheirs);
  ASSERT_EQ(loaded.save("x"), Ending::Returned);
  EXPECT_EQ(namesIn(loaded.test.folder.path()),
            (std::set<std::string>{"wells.oac", "wells.oac.theirs"}));
  EXPECT_EQ(loaded.test.folder.read("wells.oac"), kOurs);
  EXPECT_EQ(loaded.firstRow(), kChangedLine + "wells.oac.theirs");
}

// There is no other version to keep, so no .theirs file appears, but the notice still waits for
// its key.
TEST(ChangedFileSave, ARemovedFileIsWrittenAgainWithANotice) {
  LoadedProgram loaded;
  fs::remove(loaded.path("WELLS.OAC"));
  ASSERT_EQ(loaded.save("x"), Ending::Returned);
  EXPECT_EQ(loaded.test.folder.read("WELLS.OAC"), kOurs);
  EXPECT_EQ(namesIn(loaded.test.folder.path()), (std::set<std::string>{"WELLS.OAC"}));
  EXPECT_EQ(loaded.firstRow(), kRemovedLine + "WELLS.OAC");
  EXPECT_EQ(loaded.test.keys.remaining(), 0u);
}

// ---- what is no other version ---------------------------------------------------

TEST(ChangedFileSave, TheSameBytesAreNoOtherVersion) {
  struct SameCase {
    const char* name;
    std::function<void(const fs::path&)> change;
  };
  // These change the times, or even put another file under the name, while the bytes stay equal.
  // Such signs alone must not count as someone else's save; the contents decide.
  const SameCase cases[] = {
      {"nothing done", [](const fs::path&) {}},
      {"touched", [](const fs::path& f) { touch(f); }},
      {"rewritten with the same bytes", [](const fs::path& f) { rewriteInPlace(f, kLoaded); }},
      {"replaced by a copy", [](const fs::path& f) { renameOver(f, kLoaded); }},
  };
  for (const SameCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedProgram loaded;
    c.change(loaded.path("WELLS.OAC"));
    ASSERT_EQ(loaded.save(), Ending::Returned);  // no key is waited for
    EXPECT_EQ(loaded.test.folder.read("WELLS.OAC"), kOurs);
    EXPECT_EQ(namesIn(loaded.test.folder.path()), (std::set<std::string>{"WELLS.OAC"}));
    EXPECT_EQ(loaded.firstRow(), "");
  }
}

// The first save makes its own output the version to compare with. If the loaded one were still
// expected, the second save would take kOurs for a stranger's file, keep it as another .theirs and
// wait for a key that is not there.
TEST(ChangedFileSave, TheFileJustSavedIsTheOneTheNextSaveExpects) {
  LoadedProgram loaded;
  rewriteInPlace(loaded.path("WELLS.OAC"), kTheirs);
  ASSERT_EQ(loaded.save("x"), Ending::Returned);
  loaded.test.program.tables.recordCount = 1;
  ASSERT_EQ(loaded.save(), Ending::Returned);
  EXPECT_EQ(loaded.test.folder.read("WELLS.OAC"), numberedFile(1));
  EXPECT_EQ(loaded.test.folder.read("WELLS.OAC.theirs"), kTheirs);
  EXPECT_EQ(loaded.firstRow(), "");
}

// The second load replaces what the program remembers of WELLS.OAC, so a change there no longer
// matters and the first save gives no notice. The change to OTHER.OAC is then noticed as usual.
TEST(ChangedFileSave, ASecondLoadHoldsTheFileLoadedLast) {
  LoadedProgram loaded;
  loaded.test.folder.write("OTHER.OAC", numberedFile(1));
  loaded.test.program.dataPath = "A:OTHER.OAC";
  ASSERT_EQ(loaded.test.run(loadRecords), Ending::Returned);
  rewriteInPlace(loaded.path("WELLS.OAC"), kTheirs);  // no longer this program's file
  ASSERT_EQ(loaded.save(), Ending::Returned);
  EXPECT_EQ(loaded.test.folder.read("OTHER.OAC"), numberedFile(1));
  rewriteInPlace(loaded.path("OTHER.OAC"), kTheirs);
  ASSERT_EQ(loaded.save("x"), Ending::Returned);
  EXPECT_EQ(loaded.test.folder.read("OTHER.OAC.theirs"), kTheirs);
}

// ---- only where the file was loaded ----------------------------------------------

TEST(ChangedFileSave, TheSaveGoesToTheFolderOfTheLoadEvenWhenItsPathNowNamesAnother) {
  TempFolder outside;
  LoadedProgram loaded;
  const fs::path moved = outside.path() / "moved";
  // The folder of the load moves away and a new one takes its path, with another WELLS.OAC inside.
  // A save that looked the path up again would land in the new folder; this one must stay with the
  // folder itself. The file there is unchanged, so no key is waited for.
  fs::rename(loaded.test.folder.path(), moved);
  fs::create_directory(loaded.test.folder.path());
  loaded.test.folder.write("WELLS.OAC", kTheirs);
  ASSERT_EQ(loaded.save(), Ending::Returned);
  EXPECT_EQ(outside.read("moved/WELLS.OAC"), kOurs);
  EXPECT_EQ(loaded.test.folder.read("WELLS.OAC"), kTheirs);
  EXPECT_EQ(namesIn(loaded.test.folder.path()), (std::set<std::string>{"WELLS.OAC"}));
}

// Between the load and the save the data file becomes a link to a file in
// another folder: that file stays as it is, the link is kept aside, and the
// records go into the drive's folder.
TEST(ChangedFileSave, ALinkThatAppearedIsKeptAsideAndNeverWrittenThrough) {
  TempFolder elsewhere;
  elsewhere.write("PRECIOUS", "not a data file");
  LoadedProgram loaded;
  fs::remove(loaded.path("WELLS.OAC"));
  fs::create_symlink(elsewhere.path() / "PRECIOUS", loaded.path("WELLS.OAC"));
  ASSERT_EQ(loaded.save("x"), Ending::Returned);
  EXPECT_EQ(elsewhere.read("PRECIOUS"), "not a data file");
  EXPECT_EQ(namesIn(elsewhere.path()), (std::set<std::string>{"PRECIOUS"}));
  EXPECT_FALSE(fs::is_symlink(loaded.path("WELLS.OAC")));
  EXPECT_EQ(loaded.test.folder.read("WELLS.OAC"), kOurs);
  // The link itself is moved aside, not a copy of what it points to: it is still a link to
  // PRECIOUS, while WELLS.OAC is now a regular file.
  ASSERT_TRUE(fs::is_symlink(loaded.path("WELLS.OAC.theirs")));
  EXPECT_EQ(fs::read_symlink(loaded.path("WELLS.OAC.theirs")), elsewhere.path() / "PRECIOUS");
  EXPECT_EQ(loaded.firstRow(), kChangedLine + "WELLS.OAC.theirs");
}

// A data file that was a link at the load is written through it, as ever.
struct LinkedProgram {
  // Holds the real wells.oac; the program's own folder has only the link WELLS.OAC that leads to
  // it.
  TempFolder shared;
  TestProgram test;
  LinkedProgram() {
    shared.write("wells.oac", kLoaded);
    fs::create_symlink(shared.path() / "wells.oac", test.folder.path() / "WELLS.OAC");
    test.program.dataPath = "A:WELLS.OAC";
    EXPECT_EQ(test.run(loadRecords), Ending::Returned);
    test.program.tables.sortedTable[3] = numberedRecord(3);
    test.program.tables.recordCount = 3;
  }
};

// The new contents replace the file the link leads to and leave the link in place. A save that
// renamed its new file over WELLS.OAC would turn the link into a regular file and leave the shared
// one out of date.
TEST(ChangedFileSave, ALinkThereAtTheLoadIsWrittenThrough) {
  LinkedProgram linked;
  ASSERT_EQ(linked.test.run(saveRecords), Ending::Returned);
  EXPECT_TRUE(fs::is_symlink(linked.test.folder.path() / "WELLS.OAC"));
  EXPECT_EQ(linked.shared.read("wells.oac"), kOurs);
  EXPECT_EQ(namesIn(linked.shared.path()), (std::set<std::string>{"wells.oac"}));
  EXPECT_EQ(linked.test.console.screen().rowText(1), "");
}

// The other version stays in the folder of the real file and takes its name, wells.oac.theirs, not
// that of the link; the notice names it the same way.
TEST(ChangedFileSave, AFileChangedBehindALinkIsKeptBesideIt) {
  LinkedProgram linked;
  rewriteInPlace(linked.shared.path() / "wells.oac", kTheirs);
  linked.test.keys.type("x");
  ASSERT_EQ(linked.test.run(saveRecords), Ending::Returned);
  EXPECT_TRUE(fs::is_symlink(linked.test.folder.path() / "WELLS.OAC"));
  EXPECT_EQ(linked.shared.read("wells.oac"), kOurs);
  EXPECT_EQ(linked.shared.read("wells.oac.theirs"), kTheirs);
  EXPECT_EQ(linked.test.console.screen().rowText(1), kChangedLine + "wells.oac.theirs");
}

// The link now leads to a file that was not loaded, so it counts as another version and is moved
// aside. Neither the new target nor the old one is written: wells.oac keeps the two loaded
// records, and the three go into a regular file in the program's own folder.
TEST(ChangedFileSave, ALinkPointedElsewhereSinceTheLoadIsNotFollowed) {
  LinkedProgram linked;
  linked.shared.write("PRECIOUS", "not a data file");
  const fs::path name = linked.test.folder.path() / "WELLS.OAC";
  fs::remove(name);
  fs::create_symlink(linked.shared.path() / "PRECIOUS", name);
  linked.test.keys.type("x");
  ASSERT_EQ(linked.test.run(saveRecords), Ending::Returned);
  EXPECT_EQ(linked.shared.read("PRECIOUS"), "not a data file");
  EXPECT_EQ(linked.shared.read("wells.oac"), kLoaded);
  EXPECT_FALSE(fs::is_symlink(name));
  EXPECT_EQ(linked.test.folder.read("WELLS.OAC"), kOurs);
  EXPECT_EQ(fs::read_symlink(linked.test.folder.path() / "WELLS.OAC.theirs"),
            linked.shared.path() / "PRECIOUS");
}

}  // namespace
}  // namespace oac
