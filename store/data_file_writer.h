#pragma once
// Saving: the records as the data file holds them, written in place of the old file.

#include <string>
#include <vector>

#include "console/file_channel.h"
#include "store/program.h"

namespace oac {

// The three lines of quoted items a save writes for one record.
void writeRecordLines(FileChannel& channel, const Record& record);
// Rows 1..rows of a table as the data file holds them: three lines of quoted
// items per record, the 1Ah byte, zero filler to a multiple of 128 bytes.
std::string dataFileBytes(const RecordTable& table, int rows);

// Rewrites dataPath from sortedTable rows 1..recordCount.
void saveRecords(Program& program);

}  // namespace oac
