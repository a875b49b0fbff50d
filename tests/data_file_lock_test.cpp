// While the program holds a data file it keeps a shared lock on it, and an
// exclusive one while saving it, so that two copies never write it at the same
// moment. A lock that another program keeps too long is waited for, within a
// limit, and then the program goes on without it.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "host/stop_signals.h"
#include "store/data_file_reader.h"
#include "store/data_file_writer.h"
#include "tests/support/records.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Ending;
using testing::numberedFile;
using testing::TestProgram;

// Another process that takes a lock of its own on the file and keeps it until
// it is killed, or, given a time, until that time is past: then it creates the
// marker file and ends, which lets the lock go.
class LockHolder {
 public:
  LockHolder(const fs::path& file, int operation, std::chrono::milliseconds keep = 0ms,
             const fs::path& marker = {}) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      const int fd = ::open(file.c_str(), O_RDONLY);
      if (fd < 0 || ::flock(fd, operation) != 0) ::_exit(1);
      if (::write(ready[1], "x", 1) != 1) ::_exit(1);
      if (keep == 0ms) {
        for (;;) ::pause();
      }
      const timespec wait{0, static_cast<long>(std::chrono::nanoseconds(keep).count())};
      ::nanosleep(&wait, nullptr);
      ::close(::open(marker.c_str(), O_WRONLY | O_CREAT, 0600));
      ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    locked_ = pid_ > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
  }
  ~LockHolder() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  bool locked() const { return locked_; }
  bool running() const {
    int status = 0;
    return ::waitpid(pid_, &status, WNOHANG) == 0;
  }

 private:
  pid_t pid_ = -1;
  bool locked_ = false;
};

// Whether a lock of the kind could be had on the file right now, by an open of
// its own (flock locks belong to the open file, so this is another holder).
bool lockCouldBeHad(const fs::path& file, int operation) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool had = ::flock(fd, operation | LOCK_NB) == 0;
  ::close(fd);
  return had;
}

struct LockedFileProgram {
  TestProgram test;
  fs::path wells = test.folder.path() / "WELLS.OAC";
  LockedFileProgram() {
    test.folder.write("WELLS.OAC", numberedFile(2));
    test.program.dataPath = "A:WELLS.OAC";
  }
  Ending load() { return test.run(loadRecords); }
  Ending save() {
    test.program.tables.recordCount = 1;
    return test.run(saveRecords);
  }
};

TEST(DataFileLock, TheLoadedFileIsLockedSharedFromItsLoadAndAfterEachSave) {
  LockedFileProgram p;
  ASSERT_EQ(p.load(), Ending::Returned);
  EXPECT_FALSE(lockCouldBeHad(p.wells, LOCK_EX));
  EXPECT_TRUE(lockCouldBeHad(p.wells, LOCK_SH));
  ASSERT_EQ(p.save(), Ending::Returned);
  EXPECT_FALSE(lockCouldBeHad(p.wells, LOCK_EX));  // the new file, now under the name
  EXPECT_TRUE(lockCouldBeHad(p.wells, LOCK_SH));
}

TEST(DataFileLock, LoadingAnotherFileLetsTheLockGo) {
  LockedFileProgram p;
  ASSERT_EQ(p.load(), Ending::Returned);
  p.test.folder.write("OTHER.OAC", numberedFile(1));
  p.test.program.dataPath = "A:OTHER.OAC";
  ASSERT_EQ(p.load(), Ending::Returned);
  EXPECT_TRUE(lockCouldBeHad(p.wells, LOCK_EX));
  EXPECT_FALSE(lockCouldBeHad(p.test.folder.path() / "OTHER.OAC", LOCK_EX));
}

TEST(DataFileLock, ASaveWaitsUntilAnotherProgramLetsItsLockGo) {
  LockedFileProgram p;
  ASSERT_EQ(p.load(), Ending::Returned);
  const fs::path released = p.test.folder.path() / "released";
  LockHolder other(p.wells, LOCK_SH, 300ms, released);
  ASSERT_TRUE(other.locked());
  ASSERT_EQ(p.save(), Ending::Returned);
  EXPECT_TRUE(fs::exists(released));
  EXPECT_EQ(p.test.folder.read("WELLS.OAC"), numberedFile(1));
}

TEST(DataFileLock, ASaveGoesOnWhenAnotherProgramKeepsItsLockTooLong) {
  LockedFileProgram p;
  p.test.disk.setLockWait(200ms);
  ASSERT_EQ(p.load(), Ending::Returned);
  LockHolder other(p.wells, LOCK_SH);
  ASSERT_TRUE(other.locked());
  ASSERT_EQ(p.save(), Ending::Returned);
  EXPECT_TRUE(other.running());
  EXPECT_EQ(p.test.folder.read("WELLS.OAC"), numberedFile(1));
  EXPECT_EQ(p.test.console.screen().rowText(1), "");
}

// The stop is honoured at the next key wait, with the records saved.
TEST(DataFileLock, AStopFromOutsideEndsTheWaitAndTheSaveIsDone) {
  LockedFileProgram p;
  p.test.disk.setLockWait(60s);
  ASSERT_EQ(p.load(), Ending::Returned);
  LockHolder other(p.wells, LOCK_SH);
  ASSERT_TRUE(other.locked());
  host::catchStopSignals();
  ::kill(::getpid(), SIGTERM);
  const auto start = std::chrono::steady_clock::now();
  const Ending ending = p.save();
  const auto waited = std::chrono::steady_clock::now() - start;
  host::releaseStopSignals();
  ASSERT_EQ(ending, Ending::Returned);
  EXPECT_LT(waited, 30s) << "the save waited for the lock after the stop";
  EXPECT_EQ(p.test.folder.read("WELLS.OAC"), numberedFile(1));
}

TEST(DataFileLock, ALoadWaitsForASaveInProgressAndGoesOnAfterTheLimit) {
  {
    LockedFileProgram p;
    const fs::path released = p.test.folder.path() / "released";
    LockHolder saving(p.wells, LOCK_EX, 300ms, released);
    ASSERT_TRUE(saving.locked());
    ASSERT_EQ(p.load(), Ending::Returned);
    EXPECT_TRUE(fs::exists(released));
  }
  {
    LockedFileProgram p;
    p.test.disk.setLockWait(200ms);
    LockHolder saving(p.wells, LOCK_EX);
    ASSERT_TRUE(saving.locked());
    ASSERT_EQ(p.load(), Ending::Returned);
    EXPECT_EQ(p.test.program.tables.recordCount, 2);
  }
}

}  // namespace
}  // namespace oac
