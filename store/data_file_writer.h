#pragma once
// Saving: the records as the data file holds them, written in place of the old file.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_channel.h"
#include "host/byte_source.h"
#include "store/program.h"

namespace oac {

// The three lines of quoted items a save writes for one record.
void writeRecordLines(FileChannel& channel, const Record& record);
// Rows 1..rows of a table as the data file holds them: three lines of quoted
// items per record, the 1Ah byte, zero filler to a multiple of 128 bytes.
std::string dataFileBytes(const RecordTable& table, int rows);

// The same bytes a piece at a time, whole records laid out into one buffer
// that each piece reuses: a save's memory does not grow with the file. A piece
// holds at most kPieceSize bytes, unless a single record needs more room.
class DataFileSource : public host::ByteSource {
 public:
  static constexpr std::size_t kPieceSize = 64 * 1024;
  DataFileSource(const RecordTable& table, int rows);
  std::string_view nextPiece() override;

 private:
  void grow(std::size_t size, std::size_t kept);

  const RecordTable& table_;
  int nextRow_ = 1;
  int lastRow_;
  bool ended_ = false;         // the end-of-file byte and the filler are given
  std::size_t given_ = 0;      // bytes in the pieces before this one
  // Made at the first piece and never filled beforehand: each piece writes
  // every byte it gives.
  std::unique_ptr<char[]> buffer_;
  std::size_t bufferSize_ = 0;
};

// Rewrites dataPath from sortedTable rows 1..recordCount.
void saveRecords(Program& program);

}  // namespace oac
