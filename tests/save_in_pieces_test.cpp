// A save lays the file out a piece at a time into one reused buffer and hands
// the disk each piece in turn: no piece is larger than the bound whatever the
// file's size, the pieces together are the file byte for byte, the held file's
// identity is made from them, and a write that fails part-way keeps the old file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "console/failures.h"
#include "console/file_channel.h"
#include "store/data_file_format.h"
#include "store/data_file_reader.h"
#include "store/data_file_writer.h"
#include "tests/support/faulty_disk.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

namespace fs = std::filesystem;
using testing::Ending;
using testing::TestProgram;
using testing::wideRecord;
using testing::wideRecords;


// The file as a whole, made record by record through the channel the check
// command writes with, then the end byte and the zero filler.
std::string wholeFile(const std::vector<Record>& records) {
  FileChannel channel;
  for (const Record& record : records) writeRecordLines(channel, record);
  std::string bytes = channel.bytes();
  bytes += kEndOfFile;
  bytes.resize((bytes.size() + kBlockSize - 1) / kBlockSize * kBlockSize, '\0');
  return bytes;
}

struct Pieces {
  std::vector<std::size_t> sizes;
  std::string bytes;
};

// Every piece a source gives, noted as it is handed over.
class PieceLog : public host::ByteSource {
 public:
  explicit PieceLog(host::ByteSource& source) : source_(source) {}
  std::string_view nextPiece() override {
    const std::string_view piece = source_.nextPiece();
    if (!piece.empty()) {
      pieces.sizes.push_back(piece.size());
      pieces.bytes.append(piece);
    }
    return piece;
  }
  Pieces pieces;

 private:
  host::ByteSource& source_;
};

Pieces piecesOf(const RecordTable& table, int rows) {
  DataFileSource source(table, rows);
  PieceLog log(source);
  while (!log.nextPiece().empty()) {
  }
  return log.pieces;
}

// A disk that notes the pieces of each save before the folder disk writes them.
struct PieceNotingDisk : testing::FaultyDisk {
  using FaultyDisk::FaultyDisk;
  host::DiskStatus saveFile(host::HeldFile* held, char drive, const host::DosName& file,
                            host::ByteSource& bytes, host::SaveReport& report) override {
    PieceLog log(bytes);
    const host::DiskStatus status = FaultyDisk::saveFile(held, drive, file, log, report);
    saves.push_back(log.pieces);
    return status;
  }
  std::vector<Pieces> saves;
};

constexpr std::size_t kBound = DataFileSource::kPieceSize;

TEST(SaveInPieces, TheLargestFileGoesToTheDiskInPiecesNoLargerThanTheBound) {
  TestProgram test;
  PieceNotingDisk disk(test.disk);
  Program program(test.console, disk);
  const auto records = wideRecords(kTableRows, 253);
  testing::putRecords(program, records);
  program.dataPath = "A:WIDE.OAC";
  ASSERT_EQ(test.run([&](Program&) { saveRecords(program); }), Ending::Returned);

  ASSERT_EQ(disk.saves.size(), 1u);
  const Pieces& pieces = disk.saves.front();
  const std::string expected = wholeFile(records);
  EXPECT_GT(pieces.sizes.size(), expected.size() / kBound);
  for (const std::size_t size : pieces.sizes) EXPECT_LE(size, kBound);
  EXPECT_EQ(pieces.bytes, expected);
  EXPECT_EQ(test.folder.read("WIDE.OAC"), expected);
}

// Lengths and counts around the points where a piece fills up, so that the
// end byte and its filler land both in the last records' piece and alone
// (texts of 6540 characters make records that nearly fill a piece each).
TEST(SaveInPieces, PiecesOfAnySplitAreTheWholeFile) {
  struct Split {
    std::size_t length;
    int rows;
  };
  std::vector<Split> splits = {{6540, 1}, {6540, 3}};
  for (const std::size_t length : {0, 1, 100, 240, 253, 254, 255, 256, 260})
    for (const int rows : {0, 1, 24, 25, 26, 50, 199, kTableRows}) splits.push_back({length, rows});
  auto table = std::make_unique<RecordTable>();
  bool endAlone = false;
  for (const Split& split : splits) {
    SCOPED_TRACE("texts of " + std::to_string(split.length) + ", rows " +
                 std::to_string(split.rows));
    const auto records = wideRecords(split.rows, split.length);
    for (int row = 1; row <= split.rows; ++row) (*table)[row] = records[row - 1];
    const Pieces pieces = piecesOf(*table, split.rows);
    for (const std::size_t size : pieces.sizes) {
      EXPECT_GT(size, 0u);
      EXPECT_LE(size, kBound);
    }
    EXPECT_EQ(pieces.bytes, wholeFile(records));
    EXPECT_EQ(pieces.bytes, dataFileBytes(*table, split.rows));
    if (pieces.sizes.size() > 1 && pieces.sizes.back() <= 1 + kBlockSize) endAlone = true;
  }
  EXPECT_TRUE(endAlone) << "no case put the end byte in a piece of its own";
}

TEST(SaveInPieces, ARecordLargerThanAPieceIsAPieceOfItsOwn) {
  auto table = std::make_unique<RecordTable>();
  const std::vector<Record> records = {wideRecord(1, 10), wideRecord(2, kBound / 4),
                                       wideRecord(3, 10)};
  for (int row = 1; row <= 3; ++row) (*table)[row] = records[row - 1];
  const Pieces pieces = piecesOf(*table, 3);
  ASSERT_EQ(pieces.sizes.size(), 3u);
  EXPECT_GT(pieces.sizes[1], kBound);
  EXPECT_LE(pieces.sizes[2], kBound);
  EXPECT_EQ(pieces.bytes, wholeFile(records));
}

// The identity the save keeps is hashed over the pieces: a copy of the file
// just saved, byte for byte the same, is no other version at the next save.
TEST(SaveInPieces, ACopyOfTheFileJustSavedInPiecesIsNoOtherVersion) {
  TestProgram test;
  test.folder.write("WIDE.OAC", wholeFile(wideRecords(3, 10)));
  test.program.dataPath = "A:WIDE.OAC";
  ASSERT_EQ(test.run(loadRecords), Ending::Returned);
  const auto records = wideRecords(kTableRows, 253);
  testing::putRecords(test.program, records);
  ASSERT_EQ(test.run(saveRecords), Ending::Returned);

  const fs::path file = test.folder.path() / "WIDE.OAC";
  const fs::path copy = test.folder.path() / "copy.tmp";
  fs::copy_file(file, copy);
  fs::rename(copy, file);
  test.program.tables.recordCount = 1;
  ASSERT_EQ(test.run(saveRecords), Ending::Returned);  // no notice waits for a key
  EXPECT_EQ(test.folder.read("WIDE.OAC"), wholeFile({records[0]}));
  EXPECT_FALSE(fs::exists(test.folder.path() / "WIDE.OAC.theirs"));
}

// The file size limit refuses a write after the first pieces went out.
TEST(SaveInPieces, AWriteRefusedPartWayKeepsTheOldFileAndIsDiskFull) {
  TestProgram test;
  const std::string oldBytes = wholeFile(wideRecords(3, 10));
  test.folder.write("WIDE.OAC", oldBytes);
  test.program.dataPath = "A:WIDE.OAC";
  ASSERT_EQ(test.run(loadRecords), Ending::Returned);
  testing::putRecords(test.program, wideRecords(kTableRows, 253));
  test.program.unsavedChanges = true;

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 3 * kBound + 1000;
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const Ending ending = test.run(saveRecords);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);

  ASSERT_EQ(ending, Ending::Failure);
  EXPECT_EQ(test.failure->code, FailureCode::DiskFull);
  EXPECT_EQ(test.folder.read("WIDE.OAC"), oldBytes);
  EXPECT_EQ(testing::namesIn(test.folder.path()), std::set<std::string>{"WIDE.OAC"});
  EXPECT_TRUE(test.program.unsavedChanges);
}

}  // namespace
}  // namespace oac
