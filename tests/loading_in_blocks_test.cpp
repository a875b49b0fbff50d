// Loading reads the data file in blocks as the items need them: a file of any
// size costs no more memory than a block, and loading stops reading as soon as
// the answer is known.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>

#include "console/failures.h"
#include "host/key_source.h"
#include "host/stop_signals.h"
#include "store/data_file_writer.h"
#include "store/data_file_reader.h"
#include "tests/support/records.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

using testing::Ending;
using testing::numberedFile;
using testing::numberedLines;
using testing::numberedRecord;
using testing::TestProgram;

// A file served in reads of at most `chunk` bytes: the bytes, then `endless`
// bytes of filler for ever (or the end), failing with `failure` at `failAt`.
struct ServedFile {
  std::string bytes;
  std::size_t chunk = DataFileReader::kBlockSize;
  std::optional<char> endless;
  std::size_t failAt = SIZE_MAX;
  host::DiskStatus failure = host::DiskStatus::MediaError;
  // What the loader did with it.
  std::size_t bytesRead = 0;
  bool closed = false;
};

class ServedReader : public host::FileReader {
 public:
  explicit ServedReader(ServedFile& file) : file_(file) {}
  ~ServedReader() override { file_.closed = true; }
  host::DiskStatus read(char* buffer, std::size_t size, std::size_t& got) override {
    if (file_.bytesRead >= file_.failAt) return file_.failure;
    got = std::min(size, file_.chunk);
    const std::size_t at = file_.bytesRead;
    if (at >= file_.bytes.size()) {
      if (!file_.endless) got = 0;
      std::memset(buffer, file_.endless.value_or(0), got);
    } else {
      got = std::min(got, file_.bytes.size() - at);
      file_.bytes.copy(buffer, got, at);
    }
    file_.bytesRead += got;
    return host::DiskStatus::Ok;
  }

 private:
  ServedFile& file_;
};

class ServingDisk : public host::Disk {
 public:
  explicit ServingDisk(ServedFile& file) : file_(file) {}
  host::DiskStatus openFile(char, const host::DosName&,
                            std::unique_ptr<host::FileReader>& reader) override {
    reader = std::make_unique<ServedReader>(file_);
    return host::DiskStatus::Ok;
  }
  host::DiskStatus readFile(char, const host::DosName&, std::string&) override {
    ADD_FAILURE() << "the whole file was asked for";
    return host::DiskStatus::MediaError;
  }
  host::DiskStatus replaceFile(char, const host::DosName&, host::ByteSource&) override {
    return host::DiskStatus::MediaError;
  }
  host::DiskStatus findFiles(char, const host::DosName&, std::vector<host::DosName>&) override {
    return host::DiskStatus::MediaError;
  }
  // A load writes no rescue.
  host::DiskStatus writeRescue(char, const host::DosName&, std::string_view,
                               std::string&) override {
    ADD_FAILURE() << "a rescue was written";
    return host::DiskStatus::MediaError;
  }

 private:
  ServedFile& file_;
};

// Loads the served file over tables that hold five records.
struct ServedLoad {
  TestProgram test;
  ServingDisk disk;
  Program program{test.console, disk};
  explicit ServedLoad(ServedFile& file) : disk(file) {
    for (int row = 1; row <= 5; ++row) {
      program.tables.entryTable[row] = program.tables.sortedTable[row] = numberedRecord(10 + row);
    }
    program.tables.recordCount = 5;
    program.dataPath = "A:WELLS.OAC";
  }
  Ending run() {
    return test.run([this](Program&) { loadRecords(program); });
  }
};

TEST(LoadingInBlocks, ItemsCutByTheEdgesOfTheReadsLoadTheSame) {
  for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{128}}) {
    ServedFile file{numberedFile(20), chunk};
    ServedLoad load(file);
    ASSERT_EQ(load.run(), Ending::Returned) << chunk;
    EXPECT_EQ(load.program.tables.recordCount, 20);
    for (int row = 1; row <= 20; ++row)
      EXPECT_EQ(load.program.tables.sortedTable[row], numberedRecord(row));
    EXPECT_TRUE(file.closed);
  }
}

TEST(LoadingInBlocks, NothingAfterTheEndByteIsRead) {
  ServedFile file{numberedLines(2) + '\x1a', 64};
  file.endless = 'X';
  ServedLoad load(file);
  ASSERT_EQ(load.run(), Ending::Returned);
  EXPECT_EQ(load.program.tables.recordCount, 2);
  EXPECT_LE(file.bytesRead, file.bytes.size() + 64);
}

TEST(LoadingInBlocks, Record201IsRefusedWithoutReadingTheRest) {
  for (char filler : {'\0', ' ', 'X'}) {
    ServedFile file{numberedLines(201)};
    file.endless = filler;
    ServedLoad load(file);
    ASSERT_EQ(load.run(), Ending::Failure);
    EXPECT_EQ(load.test.failure->code, FailureCode::TooManyRecords);
    EXPECT_LE(file.bytesRead, file.bytes.size() + DataFileReader::kBlockSize);
    EXPECT_TRUE(file.closed);
    EXPECT_EQ(load.program.tables.recordCount, 5) << "the tables stay as they were";
  }
}

TEST(LoadingInBlocks, AReadThatFailsPartWayIsItsDiskFailureAndLeavesTheTables) {
  struct FailureCase {
    host::DiskStatus status;
    FailureCode failure;
  };
  for (const FailureCase& c :
       {FailureCase{host::DiskStatus::MediaError, FailureCode::DiskMediaError},
        FailureCase{host::DiskStatus::NotReady, FailureCode::DiskNotReady}}) {
    ServedFile file{numberedFile(50), 512};
    file.failAt = 2048;
    file.failure = c.status;
    ServedLoad load(file);
    ASSERT_EQ(load.run(), Ending::Failure);
    EXPECT_EQ(load.test.failure->code, c.failure);
    EXPECT_TRUE(file.closed);
    EXPECT_EQ(load.program.tables.recordCount, 5);
    EXPECT_EQ(load.program.tables.sortedTable[1], numberedRecord(11));
  }
}

// ---- a real file of 1 GiB, in a child whose peak memory is measured -------

constexpr off_t kGiB = off_t{1} << 30;
constexpr off_t k128MiB = off_t{128} << 20;
constexpr long kMemoryLimitKiB = 16 * 1024;

struct ChildLoad {
  int failureCode = -1;  // the child's exit status: the code, or 0 when it loaded
  long peakGrowthKiB = 0;
};

long residentKiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Loads WELLS.OAC of the folder in a child process and measures how far the
// child's peak resident memory grew over what it started with.
ChildLoad loadInChild(TestProgram& test) {
  test.program.dataPath = "A:WELLS.OAC";
  const long before = residentKiB();
  const pid_t child = ::fork();
  if (child == 0) {
    const Ending ending = test.run(loadRecords);
    ::_exit(ending == Ending::Returned  ? 0
            : ending == Ending::Failure ? static_cast<int>(test.failure->code) & 0xFF
                                        : 255);
  }
  int status = 0;
  rusage usage{};
  ChildLoad result;
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) return result;
  result.failureCode = WEXITSTATUS(status);
  result.peakGrowthKiB = usage.ru_maxrss - before;
  return result;
}

// Every byte of it is read (the end decides), so it is kept to 128 MiB.
TEST(LoadingInBlocks, A128MiBRunOfNulBytesEndsWithInputPastEndInLittleMemory) {
  TestProgram test;
  test.folder.write("WELLS.OAC", "");
  ASSERT_EQ(::truncate((test.folder.path() / "WELLS.OAC").c_str(), k128MiB), 0);
  const ChildLoad load = loadInChild(test);
  EXPECT_EQ(load.failureCode, static_cast<int>(FailureCode::InputPastEnd));
  EXPECT_LT(load.peakGrowthKiB, kMemoryLimitKiB)
      << "the peak grew by " << load.peakGrowthKiB << " KiB";
}

TEST(LoadingInBlocks, AGibibyteAfterRecord200IsRefusedAtOnceInLittleMemory) {
  TestProgram test;
  test.folder.write("WELLS.OAC", numberedLines(201));
  ASSERT_EQ(::truncate((test.folder.path() / "WELLS.OAC").c_str(), kGiB), 0);
  const ChildLoad load = loadInChild(test);
  EXPECT_EQ(load.failureCode, static_cast<int>(FailureCode::TooManyRecords));
  EXPECT_LT(load.peakGrowthKiB, kMemoryLimitKiB)
      << "the peak grew by " << load.peakGrowthKiB << " KiB";
}

// A stop sent while a long file is read ends the load between two blocks.
TEST(LoadingInBlocks, AStopEndsTheLoadOfALongFileAtOnce) {
  TestProgram test;
  test.folder.write("WELLS.OAC", "");
  ASSERT_EQ(::truncate((test.folder.path() / "WELLS.OAC").c_str(), kGiB), 0);
  test.program.dataPath = "A:WELLS.OAC";
  host::catchStopSignals();
  const pid_t parent = ::getpid();
  const pid_t sender = ::fork();
  if (sender == 0) {
    ::usleep(100'000);
    ::kill(parent, SIGTERM);
    ::_exit(0);
  }
  const auto start = std::chrono::steady_clock::now();
  int stoppedBy = 0;
  try {
    test.run(loadRecords);
  } catch (const host::StopSignal& stop) {
    stoppedBy = stop.signal;
  }
  const auto took = std::chrono::steady_clock::now() - start;
  while (::waitpid(sender, nullptr, 0) < 0 && errno == EINTR) {
  }
  host::releaseStopSignals();
  EXPECT_EQ(stoppedBy, SIGTERM);
  EXPECT_LT(took, std::chrono::milliseconds(1000)) << "the whole gibibyte was read first";
}

}  // namespace
}  // namespace oac
