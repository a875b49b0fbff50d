/*
 * Runs FolderDisk, which serves drive letters and 8+3 names from host folders, against real
 * temporary folders. The usual path is to fill a folder, build a disk on it, make a call and
 * compare the status, the bytes and the names left behind, which also shows a temporary file that
 * stayed. Tests that depend on permission bits first probe whether these bind the user at all. The
 * file mask and the file size limit belong to the whole process, so they are put back before the
 * results are checked, and the descriptor limit is lowered in a forked child.
 */
#include "host/folder_disk.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <cstdio>
#include <ctime>
#include <set>
#include <string>

#include "host/folder_files.h"
#include "tests/support/temp_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using oac::testing::namesIn;
using oac::testing::TempFolder;

const DosName kWells{"WELLS", "OAC"};

// True when permission bits stop this process from writing (not so for root).
bool permissionsAreEnforced(const TempFolder& folder) {
  const fs::path probeFolder = folder.path() / "probe";
  fs::create_directory(probeFolder);
  fs::permissions(probeFolder, fs::perms::owner_read | fs::perms::owner_exec);
  // The probe folder has no write bit, so access() refuses an ordinary user but grants root. In
  // the second case the tests that need a refusal are skipped.
  const bool enforced = ::access(probeFolder.c_str(), W_OK) != 0;
  fs::permissions(probeFolder, fs::perms::owner_all);
  fs::remove(probeFolder);
  return enforced;
}

// drive/WELLS.OAC, a symbolic link to shared/wells.oac, which holds "old content".
void linkDataFileElsewhere(TempFolder& folder) {
  fs::create_directory(folder.path() / "drive");
  fs::create_directory(folder.path() / "shared");
  folder.write("shared/wells.oac", "old content");
  // The target is relative to the folder that holds the link, so from drive it leads up and into
  // shared wherever the temporary folder lies.
  fs::create_symlink("../shared/wells.oac", folder.path() / "drive" / "WELLS.OAC");
}

// The id of a process that has ended and been reaped (-1 when none could start).
pid_t goneProcess() {
  const pid_t gone = ::fork();
  // Leaves at once, without the exit handlers and buffered output inherited from the test process.
  if (gone == 0) ::_exit(0);
  // Reaping matters: until then the ended child is a zombie and its id still counts as an existing
  // process.
  if (gone > 0) ::waitpid(gone, nullptr, 0);
  return gone;
}

TEST(FolderDisk, ReadsAFileWhateverTheCaseOfItsHostName) {
  TempFolder folder;
  folder.write("wells.oac", "lower");
  FolderDisk disk(folder.path());
  std::string bytes;
  EXPECT_EQ(disk.readFile('A', kWells, bytes), DiskStatus::Ok);
  EXPECT_EQ(bytes, "lower");
  // Drive '@' is answered from the same folder as 'A' here, since neither is mapped.
  EXPECT_EQ(disk.readFile('@', kWells, bytes), DiskStatus::Ok);
  // The path carries the name as the host spells it, not the capitals that were asked for.
  EXPECT_EQ(disk.hostPath('A', kWells), folder.path() / "wells.oac");
}

TEST(FolderDisk, ANameSpelledExactlyWinsOverOneDifferingInCase) {
  TempFolder folder;
  folder.write("wells.oac", "lower");
  folder.write("WELLS.OAC", "upper");
  FolderDisk disk(folder.path());
  std::string bytes;
  EXPECT_EQ(disk.readFile('A', kWells, bytes), DiskStatus::Ok);
  EXPECT_EQ(bytes, "upper");
}

TEST(FolderDisk, AMissingFileIsNotFoundAndAFolderIsNoFile) {
  TempFolder folder;
  // The folder has exactly the wanted name, so the answer must come from its kind and not from its
  // name.
  fs::create_directory(folder.path() / "WELLS.OAC");
  FolderDisk disk(folder.path());
  std::string bytes;
  EXPECT_EQ(disk.readFile('A', kWells, bytes), DiskStatus::NotFound);
  EXPECT_EQ(disk.readFile('A', {"OTHER", "OAC"}, bytes), DiskStatus::NotFound);
}

// A read that fails part-way is a failure of the medium: "Device I/O Error"
// belongs to the writes of a save.
TEST(FolderDisk, AFileThatCannotBeReadIsAMediaError) {
  // Reading this process's memory from address 0 fails with an I/O error.
  const fs::path unreadable = "/proc/self/mem";
  {
    char byte;
    const int fd = ::open(unreadable.c_str(), O_RDONLY);
    // The order of the conditions counts: the read needs a valid descriptor, and errno means
    // something only right after a failed call. Where /proc is missing the open fails and the test
    // is skipped.
    const bool failsWithIoError = fd >= 0 && ::read(fd, &byte, 1) < 0 && errno == EIO;
    if (fd >= 0) ::close(fd);
    if (!failsWithIoError) GTEST_SKIP() << "no file here whose read fails with an I/O error";
  }
  TempFolder folder;
  // The link gives the unreadable file a name the disk can find, so the lookup succeeds and the
  // failure comes from the read.
  fs::create_symlink(unreadable, folder.path() / "WELLS.OAC");
  FolderDisk disk(folder.path());
  std::string bytes;
  EXPECT_EQ(disk.readFile('A', kWells, bytes), DiskStatus::MediaError);
}

TEST(FolderDisk, MappedDrivesHaveTheirOwnFolderAndOthersTheCurrentOne) {
  TempFolder current, wellsB, wellsC;
  current.write("WELLS.OAC", "current");
  wellsB.write("WELLS.OAC", "drive b");
  wellsC.write("WELLS.OAC", "drive c");
  // One drive is given as 'b' and asked for as 'B', so the case of the letter in the map must not
  // matter. 'Y' and '@' are not in the map and fall back to the current folder.
  FolderDisk disk(current.path(), {{'b', wellsB.path()}, {'C', wellsC.path()}});
  std::string bytes;
  for (auto [drive, expected] : {std::pair{'A', "current"}, {'@', "current"}, {'B', "drive b"},
                                 {'C', "drive c"}, {'Y', "current"}}) {
    ASSERT_EQ(disk.readFile(drive, kWells, bytes), DiskStatus::Ok) << drive;
    EXPECT_EQ(bytes, expected) << drive;
  }
}

TEST(FolderDisk, ADriveWhoseFolderIsMissingIsNotReady) {
  TempFolder current;
  FolderDisk disk(current.path(), {{'B', current.path() / "nowhere"}});
  std::string bytes;
  std::vector<DosName> found;
  EXPECT_EQ(disk.readFile('B', kWells, bytes), DiskStatus::NotReady);
  EXPECT_EQ(disk.replaceFile('B', kWells, "x"), DiskStatus::NotReady);
  EXPECT_EQ(disk.findFiles('B', {"*", "OAC"}, found), DiskStatus::NotReady);
  // A save to a drive whose folder is missing must not create that folder.
  EXPECT_FALSE(fs::exists(current.path() / "nowhere"));
}

TEST(FolderDisk, ANewFileGetsItsNameInCapitalsAndNothingElseIsLeft) {
  TempFolder folder;
  FolderDisk disk(folder.path());
  // The length is given because the bytes hold a zero: 3 for "new", 1 for the zero and 5 for
  // "bytes" make 9. Built from the literal alone, the string would end after 3.
  ASSERT_EQ(disk.replaceFile('A', kWells, std::string("new\0bytes", 9)), DiskStatus::Ok);
  EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"WELLS.OAC"}));
  EXPECT_EQ(folder.read("WELLS.OAC"), std::string("new\0bytes", 9));
}

TEST(FolderDisk, AReplacedFileKeepsItsHostNameAndPermissions) {
  TempFolder folder;
  // Longer than the new content, so old bytes left after "new" would show.
  folder.write("wells.oac", "old content that is longer than the new");
  fs::permissions(folder.path() / "wells.oac", fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read);
  FolderDisk disk(folder.path());
  ASSERT_EQ(disk.replaceFile('A', kWells, "new"), DiskStatus::Ok);
  EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"wells.oac"}));
  EXPECT_EQ(folder.read("wells.oac"), "new");
  // Mode 0640. A save that renames a temporary file into place ends with another file, so the mode
  // has to be carried over from the old one.
  EXPECT_EQ(fs::status(folder.path() / "wells.oac").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(FolderDisk, ANewFileGetsTheModeTheFileMaskAllows) {
  TempFolder folder;
  // A mask of 027 turns the usual 0666 into 0640. The mask is put back before the assertion, which
  // would otherwise leave the test with it still changed.
  const mode_t before = ::umask(027);
  FolderDisk disk(folder.path());
  const DiskStatus status = disk.replaceFile('A', kWells, "new");
  ::umask(before);
  ASSERT_EQ(status, DiskStatus::Ok);
  EXPECT_EQ(fs::status(folder.path() / "WELLS.OAC").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A data file kept elsewhere through a symbolic link: a save writes the file
// the link names and leaves the link as it was.
TEST(FolderDisk, ASaveWritesThroughASymbolicLinkAndKeepsIt) {
  TempFolder folder;
  linkDataFileElsewhere(folder);
  FolderDisk disk(folder.path() / "drive");
  ASSERT_EQ(disk.replaceFile('A', kWells, "new"), DiskStatus::Ok);
  // A rename onto the link's own path would put a regular file in place of the link and leave the
  // shared file old.
  EXPECT_TRUE(fs::is_symlink(folder.path() / "drive" / "WELLS.OAC"));
  EXPECT_EQ(folder.read("shared/wells.oac"), "new");
  EXPECT_EQ(namesIn(folder.path() / "drive"), (std::set<std::string>{"WELLS.OAC"}));
  EXPECT_EQ(namesIn(folder.path() / "shared"), (std::set<std::string>{"wells.oac"}));
}

// Written through a link into another folder: that folder's leftovers are swept.
TEST(FolderDisk, ASaveThroughASymbolicLinkSweepsTheLinkedFolder) {
  TempFolder folder;
  linkDataFileElsewhere(folder);
  const pid_t gone = goneProcess();
  ASSERT_GT(gone, 0);
  // Both leftovers name a process that is gone, so nothing but the folder tells them apart. The
  // one beside the linked file is swept, the one beside the link stays.
  folder.write("shared/" + folder_files::temporaryNameOf(gone, 1), "left");
  folder.write("drive/" + folder_files::temporaryNameOf(gone, 2), "left");
  FolderDisk disk(folder.path() / "drive");
  ASSERT_EQ(disk.replaceFile('A', kWells, "new"), DiskStatus::Ok);
  EXPECT_EQ(folder.read("shared/wells.oac"), "new");
  EXPECT_EQ(namesIn(folder.path() / "shared"), (std::set<std::string>{"wells.oac"}));
  EXPECT_EQ(namesIn(folder.path() / "drive"),
            (std::set<std::string>{"WELLS.OAC", folder_files::temporaryNameOf(gone, 2)}));
}

// A link's folder that may be written but not listed still takes the save.
TEST(FolderDisk, ASaveThroughASymbolicLinkNeedsNoListingOfTheLinkedFolder) {
  TempFolder folder;
  if (!permissionsAreEnforced(folder)) GTEST_SKIP() << "permission bits do not stop this user";
  linkDataFileElsewhere(folder);
  // Write and search without read: names can be created and renamed but not listed. Leftovers
  // cannot be looked for there, and that must not fail the save.
  fs::permissions(folder.path() / "shared", fs::perms::owner_write | fs::perms::owner_exec);
  FolderDisk disk(folder.path() / "drive");
  const DiskStatus status = disk.replaceFile('A', kWells, "new");
  // Given back before the names are read, because namesIn has to list the folder.
  fs::permissions(folder.path() / "shared", fs::perms::owner_all);
  EXPECT_EQ(status, DiskStatus::Ok);
  EXPECT_EQ(folder.read("shared/wells.oac"), "new");
  EXPECT_EQ(namesIn(folder.path() / "shared"), (std::set<std::string>{"wells.oac"}));
}

// A save killed before its rename leaves its temporary file behind; the next
// save removes those whose process is gone, and only those.
TEST(FolderDisk, ASaveRemovesOnlyTheTemporaryFilesOfKilledSavesOfThisMachine) {
  TempFolder folder;
  const pid_t gone = goneProcess();
  ASSERT_GT(gone, 0);
  // Takes the second tag if the first happens to be this machine's, so the name is foreign
  // wherever the test runs.
  const std::string otherMachine =
      "0123456789abcdef" == folder_files::machineTag() ? "fedcba9876543210" : "0123456789abcdef";
  const std::string goneHere = folder_files::temporaryNameOf(gone, 12345);
  // One file found beside the data file before the save: dayOld gives it times 25 hours back,
  // swept tells whether the save must remove it.
  struct Leftover {
    std::string name;
    bool dayOld;
    bool swept;
  };
  // A name with this machine's tag is judged by its process: gone is swept even when fresh,
  // running is kept. With another machine's tag or none, the process id proves nothing here, so
  // age decides: fresh is kept, 25 hours old is swept. A name without the numbers is not taken for
  // a save's file, however old.
  const std::vector<Leftover> leftovers = {
      {goneHere, false, true},
      {folder_files::temporaryNameOf(::getppid(), 678), false, false},  // a save running here
      {".oac-save-" + otherMachine + "-" + std::to_string(gone) + "-1.tmp", false, false},
      {".oac-save-" + otherMachine + "-" + std::to_string(gone) + "-2.tmp", true, true},
      {".oac-save-" + std::to_string(gone) + "-3.tmp", false, false},  // named without a machine
      {".oac-save-" + std::to_string(gone) + "-4.tmp", true, true},
      {".oac-save-notes.tmp", true, false},
  };
  std::set<std::string> kept{"WELLS.OAC"};
  for (const Leftover& leftover : leftovers) {
    folder.write(leftover.name, "left");
    if (leftover.dayOld) {
      // 25 * 3600 is 90000 seconds, one hour more than a day, so the file is clearly past that
      // age. The two entries are the access and the modification time.
      const timespec times[2] = {{::time(nullptr) - 25 * 3600, 0},
                                 {::time(nullptr) - 25 * 3600, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, (folder.path() / leftover.name).c_str(), times, 0), 0);
    }
    if (!leftover.swept) kept.insert(leftover.name);
  }
  FolderDisk disk(folder.path());
  ASSERT_EQ(disk.replaceFile('A', kWells, "new"), DiskStatus::Ok);
  EXPECT_EQ(namesIn(folder.path()), kept);
}

TEST(FolderDisk, TheTemporaryFileOfASaveNamesThisMachineAndProcess) {
  const std::string tag = folder_files::machineTag();
  // The tag is 16 lower-case hexadecimal digits, the form the made-up tags of the sweep test have
  // too.
  EXPECT_EQ(tag.size(), 16u);
  EXPECT_EQ(tag.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(folder_files::temporaryNameOf(42, 7), ".oac-save-" + tag + "-42-7.tmp");
}

// The file size limit makes the host refuse the write part-way, as a full disk does.
TEST(FolderDisk, ASaveThatFailsPartWayLeavesTheOldFileAndNoTemporaryFile) {
  TempFolder folder;
  const std::string old(300, 'o');
  folder.write("WELLS.OAC", old);
  FolderDisk disk(folder.path());

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, so an ordinary user can raise the soft
  // one again afterwards.
  small.rlim_cur = 100;
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
  // disk can answer.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // 1000 bytes cannot pass a limit of 100. The old file of 300 bytes was written before the limit
  // was set and must come through unchanged.
  const DiskStatus status = disk.replaceFile('A', kWells, std::string(1000, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(status, DiskStatus::DiskFull);
  EXPECT_EQ(folder.read("WELLS.OAC"), old);
  EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"WELLS.OAC"}));
}

TEST(FolderDisk, AReadOnlyFolderIsWriteProtected) {
  TempFolder folder;
  if (!permissionsAreEnforced(folder)) GTEST_SKIP() << "permission bits do not stop this user";
  folder.write("WELLS.OAC", "old");
  // The folder can be listed and searched, but no name can be added, replaced or removed in it.
  // Replacing a file and making a new one therefore get the same answer.
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  FolderDisk disk(folder.path());
  EXPECT_EQ(disk.replaceFile('A', kWells, "new"), DiskStatus::WriteProtect);
  EXPECT_EQ(disk.replaceFile('A', {"OTHER", "OAC"}, "new"), DiskStatus::WriteProtect);
  fs::permissions(folder.path(), fs::perms::owner_all);
  EXPECT_EQ(folder.read("WELLS.OAC"), "old");
  EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"WELLS.OAC"}));
}

TEST(FolderDisk, AReadOnlyFileIsWriteProtectedEvenInAWritableFolder) {
  TempFolder folder;
  if (!permissionsAreEnforced(folder)) GTEST_SKIP() << "permission bits do not stop this user";
  folder.write("WELLS.OAC", "old");
  // On the host a rename needs write permission on the folder, not on the file it replaces. The
  // refusal therefore has to come from looking at the file's own mode.
  fs::permissions(folder.path() / "WELLS.OAC", fs::perms::owner_read);
  FolderDisk disk(folder.path());
  EXPECT_EQ(disk.replaceFile('A', kWells, "new"), DiskStatus::WriteProtect);
  EXPECT_EQ(folder.read("WELLS.OAC"), "old");
  EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"WELLS.OAC"}));
}

TEST(FolderDisk, AnUnreadableDriveFolderIsNotReady) {
  TempFolder folder;
  if (!permissionsAreEnforced(folder)) GTEST_SKIP() << "permission bits do not stop this user";
  // With neither read nor search permission the disk cannot tell whether the file is there, so the
  // answer is about the drive and not NotFound.
  fs::permissions(folder.path(), fs::perms::owner_write);
  FolderDisk disk(folder.path());
  std::string bytes;
  std::vector<DosName> found;
  EXPECT_EQ(disk.readFile('A', kWells, bytes), DiskStatus::NotReady);
  EXPECT_EQ(disk.findFiles('A', {"*", "OAC"}, found), DiskStatus::NotReady);
}

// In a child whose limit of open files is already reached: every disk call
// that needs a descriptor answers "Too many files", whatever it opens first.
TEST(FolderDisk, NoDescriptorLeftIsTooManyFilesEverywhere) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer needs descriptors of its own in the child";
#endif
  TempFolder folder;
  folder.write("WELLS.OAC", "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // Both ways out of the child are _exit, so its copy of the TempFolder is not destroyed and the
  // parent's folder stays in place.
  if (child == 0) {
    FolderDisk disk(folder.path());
    // dup() returns the lowest free number, and a limit of that number leaves none to give out.
    // With 0 to 4 open, next is 5 and a limit of 5 allows just 0 to 4. Descriptors already open go
    // on working, stderr among them.
    const int next = ::dup(0);
    ::close(next);
    const rlimit limit{static_cast<rlim_t>(next), static_cast<rlim_t>(next)};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(100);
    std::string bytes;
    std::vector<DosName> found;
    std::unique_ptr<FileReader> reader;
    std::unique_ptr<HeldFile> held;
    std::string rescued;
    const DiskStatus answers[] = {
        disk.readFile('A', kWells, bytes),
        disk.loadFile('A', kWells, reader, held),
        disk.findFiles('A', {"*", "OAC"}, found),
        disk.replaceFile('A', kWells, "new"),
        disk.writeRescue('A', kWells, "new", rescued),
    };
    int wrong = 0;
    for (std::size_t i = 0; i < std::size(answers); ++i)
      if (answers[i] != DiskStatus::TooManyFiles) {
        // One bit for each call: if find (2) and rescue (4) answer wrongly, the exit status is 4 +
        // 16 = 20. Five calls give 31 at most, so 100 stays free for a limit that could not be
        // set.
        wrong |= 1 << i;
        std::fprintf(stderr, "call %zu answered %d\n", i, static_cast<int>(answers[i]));
      }
    ::_exit(wrong);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 100) << "the limit could not be set";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "bits of the calls that did not answer Too many files "
                                       "(read, load, find, replace, rescue): "
                                    << WEXITSTATUS(status);
  EXPECT_EQ(folder.read("WELLS.OAC"), "old");
}

TEST(FolderDisk, FindsOnlyEightPlusThreeFilesInCapitalsInAscendingOrder) {
  TempFolder folder;
  // The names left out of the result fail for different reasons: another extension, a stem of ten
  // letters, a leading dot, an extension of four letters, no extension. SUB.OAC fits by name but
  // is a folder.
  for (const char* name : {"wells.oac", "B.OAC", "ALPHA.OAC", "A-B.OAC", "notes.txt",
                           "LONGERNAME.OAC", ".hidden.oac", "WELLS.OACX", "NOEXT"})
    folder.write(name, "x");
  fs::create_directory(folder.path() / "SUB.OAC");
  FolderDisk disk(folder.path());
  std::vector<DosName> found;
  ASSERT_EQ(disk.findFiles('A', {"*", "OAC"}, found), DiskStatus::Ok);
  // The order is by character code: '-' comes before 'L', so A-B precedes ALPHA, and wells.oac
  // sorts as WELLS.
  EXPECT_EQ(found, (std::vector<DosName>{
                       {"A-B", "OAC"}, {"ALPHA", "OAC"}, {"B", "OAC"}, {"WELLS", "OAC"}}));
}

TEST(FolderDisk, FindsNothingInAFolderWithoutMatches) {
  TempFolder folder;
  folder.write("WELLS.DAT", "x");
  FolderDisk disk(folder.path());
  // The entry already in the list must go: a search replaces what the list held, and finding
  // nothing is still Ok.
  std::vector<DosName> found{{"STALE", "OAC"}};
  EXPECT_EQ(disk.findFiles('A', {"*", "OAC"}, found), DiskStatus::Ok);
  EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace host
