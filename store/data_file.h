#pragma once
// Loading and saving the data file.

#include <string>
#include <vector>

#include "console/file_channel.h"
#include "store/program.h"

namespace oac {

// Reads dataPath over the tables from row 1 and sets recordCount.
void loadRecords(Program& program);
// Rewrites dataPath from sortedTable rows 1..recordCount.
void saveRecords(Program& program);
// Copies sortedTable row into resultTable row hitCount; shows "PLEASE WAIT".
void copyResultRow(Program& program, int row);
// The three lines of quoted items a save writes for one record.
void writeRecordLines(FileChannel& channel, const Record& record);
// Rows 1..rows of a table as the data file holds them: three lines of quoted
// items per record, the 1Ah byte, zero filler to a multiple of 128 bytes.
std::string dataFileBytes(const RecordTable& table, int rows);
// The records of a load over the tables from row 1: entry, sorted and result
// tables alike; the rows after the last record keep what they hold.
void placeLoadedRecords(RecordTables& tables, const std::vector<Record>& records);
// Clears the screen and shows "PLEASE WAIT" in its first line.
void showPleaseWait(Console& console);

}  // namespace oac
