#include "store/data_file_reader.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "console/disk_failures.h"
#include "console/failures.h"
#include "console/number_text.h"
#include "console/wait_screen.h"
#include "store/data_file_format.h"
#include "store/crash_rescue_writer.h"
#include "store/data_path.h"

namespace oac {
namespace {

// An unquoted text loses its leading blanks and tabs and its trailing blanks;
// a double quote left at its start still opens a quoted text.
std::string unquotedText(std::string_view collected) {
  const auto start = collected.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  collected.remove_prefix(start);
  collected.remove_suffix(collected.size() - (collected.find_last_not_of(' ') + 1));
  if (collected.front() == '"') {
    collected.remove_prefix(1);
    return std::string(collected.substr(0, collected.find('"')));
  }
  return std::string(collected);
}

}  // namespace

bool DataFileReader::readBlock() {
  if (!file_) return false;
  consumed_ += bytes_.size();
  bytes_.resize(kBlockSize);
  std::size_t got = 0;
  const host::DiskStatus status = file_->read(bytes_.data(), bytes_.size(), got);
  if (status != host::DiskStatus::Ok) reportFailure(failureCodeOf(status));
  bytes_.resize(got);
  position_ = 0;
  if (got == 0) file_ = nullptr;  // the end: never read again
  return got > 0;
}

std::optional<char> DataFileReader::peek() {
  if (position_ >= bytes_.size() && !readBlock()) return std::nullopt;
  if (bytes_[position_] == kEndOfFile) return std::nullopt;
  return bytes_[position_];
}

void DataFileReader::skipRunOf(char byte) {
  while (peek() == byte) {
    const auto run = bytes_.find_first_not_of(byte, position_);
    position_ = run == std::string::npos ? bytes_.size() : run;
  }
}

void DataFileReader::skipSeparator() {
  skipBlanks();
  if (peek() == ',') {
    ++position_;
  } else if (peek() == '\r') {
    ++position_;
    if (peek() == '\n') ++position_;
  }
}

// The opening quote is collected too, so the text holds at most 254 bytes.
std::string DataFileReader::collectQuoted() {
  std::string collected(1, '"');
  ++position_;
  while (collected.size() < kItemLimit) {
    const auto byte = peek();
    if (!byte) return collected;
    if (*byte == '\0') {
      skipNuls();
      continue;
    }
    if (*byte == '"') {
      ++position_;
      skipSeparator();
      return collected;
    }
    // The run up to the next quote, NUL or end-of-file byte in this block, as
    // far as the limit allows, goes in at once.
    const std::size_t most = std::min(bytes_.size(), position_ + (kItemLimit - collected.size()));
    std::size_t end = position_ + 1;
    while (end < most && bytes_[end] != '"' && bytes_[end] != '\0' && bytes_[end] != kEndOfFile)
      ++end;
    collected.append(bytes_, position_, end - position_);
    position_ = end;
  }
  // The limit ends the item at once; the bytes after it begin the next one.
  return collected;
}

std::string DataFileReader::collectUnquoted(ItemKind kind) {
  std::string collected;
  bool afterLineFeed = false;
  while (collected.size() < kItemLimit) {
    const auto byte = peek();
    if (!byte) break;
    const char c = *byte;
    if (c == '\0') {
      skipNuls();
      continue;
    }
    if (c == '\n') {
      // A line feed ends no item: a number keeps it, a text drops it.
      ++position_;
      afterLineFeed = true;
      if (kind == ItemKind::Number) collected.push_back(c);
      continue;
    }
    if (c == '\r' && afterLineFeed) {
      ++position_;
      afterLineFeed = false;
      continue;
    }
    afterLineFeed = false;
    if (c == ',') {
      ++position_;
      break;
    }
    if (c == '\r') {
      ++position_;
      if (peek() == '\n') ++position_;
      break;
    }
    if (c == ' ' && kind == ItemKind::Number) {
      skipSeparator();
      break;
    }
    ++position_;
    collected.push_back(c);
  }
  return collected;
}

InputItem DataFileReader::readItem(ItemKind kind) {
  skipBlanks();
  itemStart_ = position();
  const auto first = peek();
  if (!first) reportFailure(FailureCode::InputPastEnd);

  InputItem item;
  item.kind = kind;
  if (kind == ItemKind::Text && *first == '"') {
    lastItemBytes_ = collectQuoted();
    item.text.assign(lastItemBytes_, 1);
    return item;
  }
  lastItemBytes_ = collectUnquoted(kind);
  const std::string& collected = lastItemBytes_;
  if (kind == ItemKind::Text) {
    item.text = unquotedText(collected);
    return item;
  }
  const NumberReading reading = textToNumber(collected);
  if (reading.overflow) reportFailure(FailureCode::Overflow);
  item.number = reading.value;
  return item;
}

namespace {

// The items of one record, into a record made beforehand.
void readRecordInto(DataFileReader& reader, Record& record, NumberItemTexts* numberTexts) {
  record.oac = reader.readText();
  record.county = reader.readText();
  record.state = reader.readText();
  record.basin = reader.readText();
  record.prospect = reader.readText();
  record.owner = reader.readText();
  record.grossMiles = reader.readNumber();
  if (numberTexts) numberTexts->grossMiles = reader.lastItemBytes();
  record.netMiles = reader.readNumber();
  if (numberTexts) numberTexts->netMiles = reader.lastItemBytes();
  record.foldType = reader.readText();
  record.yearShot = reader.readText();
  record.wattiBase = reader.readText();
  record.tubeFile = reader.readText();
}

}  // namespace

Record readRecord(DataFileReader& reader, NumberItemTexts* numberTexts) {
  Record record;
  readRecordInto(reader, record, numberTexts);
  return record;
}

std::vector<Record> readRecords(DataFileReader& reader,
                                const std::function<void()>& afterEachRecord) {
  // Room for a full table at once: the records are never moved while read.
  std::vector<Record> records;
  records.reserve(static_cast<std::size_t>(kTableRows));
  while (!reader.atEndOfData()) {
    if (records.size() == static_cast<std::size_t>(kTableRows))
      reportFailure(FailureCode::TooManyRecords);
    // Read in its place: a record that fails part-way goes with the whole load.
    readRecordInto(reader, records.emplace_back(), nullptr);
    if (afterEachRecord) afterEachRecord();
  }
  return records;
}

void placeLoadedRecords(RecordTables& tables, std::vector<Record> records) {
  int row = 1;
  for (Record& record : records) {
    tables.entryTable[row] = std::move(record);
    tables.sortedTable[row] = tables.entryTable[row];
    tables.hitCount = row;
    tables.resultTable[tables.hitCount] = tables.sortedTable[row];
    ++row;
  }
  tables.recordCount = row - 1;
}

void loadRecords(Program& program) {
  const auto file = diskFileOf(program.dataPath);
  if (!file) reportFailure(FailureCode::BadFileNumber);
  std::unique_ptr<host::FileReader> opened;
  std::unique_ptr<host::HeldFile> held;
  if (const auto status = program.disk.loadFile(file->drive, file->name, opened, held);
      status != host::DiskStatus::Ok)
    reportFailure(failureCodeOf(status));
  // Every record of the file is read before any row of the tables changes: a
  // file that fails part-way, or holds more records than the tables, leaves them
  // as they were. The screen shows "PLEASE WAIT" for each record as it is read.
  DataFileReader reader(*opened);
  std::vector<Record> records = readRecords(reader, [&program] {
    showWaitScreen(program.console);
    program.console.outputProgress();
  });
  if (const auto status = opened->finish(); status != host::DiskStatus::Ok)
    reportFailure(failureCodeOf(status));
  opened.reset();  // closed before the tables change

  placeLoadedRecords(program.tables, std::move(records));
  program.unsavedChanges = false;
  program.loadedDataPath = program.dataPath;
  program.heldFile = std::move(held);
  planCrashRescue(program);
}

}  // namespace oac
