#include "store/data_file_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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
void assignUnquotedText(std::string_view collected, std::string& text) {
  const auto start = collected.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    text.clear();
    return;
  }
  collected.remove_prefix(start);
  collected.remove_suffix(collected.size() - (collected.find_last_not_of(' ') + 1));
  if (collected.front() == '"') {
    collected.remove_prefix(1);
    collected = collected.substr(0, collected.find('"'));
  }
  text.assign(collected);
}

// The bytes that end a run of a quoted text: its closing quote, a NUL byte
// (dropped) and the end-of-file byte.
constexpr bool endsQuotedRun(char byte) {
  return byte == '"' || byte == '\0' || byte == kEndOfFile;
}

// The length of the run of bytes before the first that ends a quoted run,
// at most n. Where the processor compares 16 bytes at once, that is a step;
// else eight bytes are a step, in which a byte that ends the run sets the high
// bit of its place in the mark (places after the first such byte may be set
// falsely, never one before it). Either way the lowest mark is the first byte
// that ends the run.
inline std::size_t quotedRunLength(const char* bytes, std::size_t n) {
  std::size_t length = 0;
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i nul = _mm_setzero_si128();
  const __m128i end = _mm_set1_epi8(kEndOfFile);
  for (; length + 16 <= n; length += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + length));
    const __m128i marks = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, nul)),
        _mm_cmpeq_epi8(chunk, end));
    if (const int mark = _mm_movemask_epi8(marks); mark != 0)
      return length + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mark)));
  }
#endif
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  const auto zeroBytes = [](std::uint64_t word) { return (word - kOnes) & ~word & kHighBits; };
  for (; length + 8 <= n; length += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + length, sizeof word);
    if constexpr (std::endian::native != std::endian::little) break;
    const std::uint64_t mark = zeroBytes(word) | zeroBytes(word ^ ('"' * kOnes)) |
                               zeroBytes(word ^ (kEndOfFile * kOnes));
    if (mark != 0) return length + static_cast<std::size_t>(std::countr_zero(mark)) / 8;
  }
  while (length < n && !endsQuotedRun(bytes[length])) ++length;
  return length;
}

// The bytes that end, or may end, a plain run of a number.
constexpr bool endsNumberRun(char byte) {
  return byte == ',' || byte == '\r' || byte == '\n' || byte == ' ' || byte == '\0' ||
         byte == kEndOfFile;
}

}  // namespace

bool DataFileReader::readBlock() {
  if (!file_) return false;
  consumed_ += view_.size();
  view_ = {};
  position_ = 0;
  // Made once and never filled beforehand: each read fills what it returns.
  if (!block_) block_ = std::make_unique_for_overwrite<char[]>(kBlockSize);
  std::size_t got = 0;
  const host::DiskStatus status = file_->read(block_.get(), kBlockSize, got);
  if (status != host::DiskStatus::Ok) reportFailure(failureCodeOf(status));
  view_ = std::string_view(block_.get(), got);
  if (got == 0) file_ = nullptr;  // the end: never read again
  return got > 0;
}

std::optional<char> DataFileReader::peek() {
  if (position_ >= view_.size() && !readBlock()) return std::nullopt;
  if (view_[position_] == kEndOfFile) return std::nullopt;
  return view_[position_];
}

void DataFileReader::skipRunOf(char byte) {
  while (peek() == byte) {
    const auto run = view_.find_first_not_of(byte, position_);
    position_ = run == std::string_view::npos ? view_.size() : run;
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

// The opening quote counts towards the item's limit, so the text holds at
// most 254 bytes. Runs of plain bytes go into the text at once, a block at a
// time.
void DataFileReader::collectQuoted(std::string& text) {
  text.clear();
  ++position_;  // the opening quote
  constexpr std::size_t kMost = kItemLimit - 1;
  while (text.size() < kMost) {
    if (position_ >= view_.size() && !readBlock()) return;
    const char* run = view_.data() + position_;
    const std::size_t room = std::min(view_.size() - position_, kMost - text.size());
    const std::size_t length = quotedRunLength(run, room);
    text.append(run, length);
    position_ += length;
    if (length == room) continue;  // the block's end, or the limit
    if (run[length] == '"') {
      ++position_;
      skipSeparatorAfterItem();
      return;
    }
    if (run[length] != '\0') return;  // the end-of-file byte ends the data
    skipNuls();
  }
  // The limit ends the item at once; the bytes after it begin the next one.
}

void DataFileReader::collectUnquoted(ItemKind kind, std::string& collected) {
  collected.clear();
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
}

// The number as a save writes it: its bytes where the item begins, none of
// them a blank, NUL, line end or the end byte, ended within the limit by a
// comma or CR LF in the same block. False, with nothing read, for any other.
bool DataFileReader::collectPlainNumber() {
  const char* run = view_.data() + position_;
  const std::size_t left = view_.size() - position_;
  const std::size_t most = std::min(left, kItemLimit);
  std::size_t length = 0;
  while (length < most && endsNumberRun(run[length]) == false) ++length;
  if (length == 0 || length == most) return false;
  const bool comma = run[length] == ',';
  if (!comma && !(run[length] == '\r' && length + 1 < left && run[length + 1] == '\n'))
    return false;
  itemStart_ = position();
  lastItem_ = std::string_view(run, length);
  position_ += length + (comma ? 1 : 2);
  return true;
}

char DataFileReader::itemBegins() {
  skipBlanks();
  itemStart_ = position();
  const auto first = peek();
  if (!first) reportFailure(FailureCode::InputPastEnd);
  return *first;
}

// After an item as a save writes it: a comma, or CR LF, where the block has
// them; anything else goes by skipSeparator.
void DataFileReader::skipSeparatorAfterItem() {
  if (position_ < view_.size() && view_[position_] == ',') {
    ++position_;
  } else if (position_ + 1 < view_.size() && view_[position_] == '\r' &&
             view_[position_ + 1] == '\n') {
    position_ += 2;
  } else {
    skipSeparator();
  }
}

// The text as a save writes it: the opening quote where the item begins and
// the closing one in the same block, within the limit, goes in at once. Made a
// part of each caller here, since nearly every text is one of these.
[[gnu::always_inline]] inline bool DataFileReader::readSavedText(std::string& text) {
  if (position_ >= view_.size() || view_[position_] != '"') return false;
  const char* run = view_.data() + position_ + 1;
  const std::size_t left = view_.size() - position_ - 1;
  const std::size_t length = quotedRunLength(run, std::min(left, kItemLimit - 1));
  if (length >= left || length >= kItemLimit - 1 || run[length] != '"') return false;
  itemStart_ = position();
  text.clear();  // an append into room it has is the quickest way in
  text.append(run, length);
  position_ += length + 2;
  skipSeparatorAfterItem();
  return true;
}

void DataFileReader::readTextOfAnyForm(std::string& text) {
  if (itemBegins() == '"') {
    collectQuoted(text);
    return;
  }
  collectUnquoted(ItemKind::Text, unquoted_);
  assignUnquotedText(unquoted_, text);
}

void DataFileReader::readTextInto(std::string& text) {
  if (!readSavedText(text)) readTextOfAnyForm(text);
}

Single DataFileReader::readNumber() {
  if (!collectPlainNumber()) {
    itemBegins();
    collectUnquoted(ItemKind::Number, lastItemBytes_);
    lastItem_ = lastItemBytes_;
  }
  const NumberReading reading = textToNumber(lastItem_);
  if (reading.overflow) reportFailure(FailureCode::Overflow);
  return reading.value;
}

void DataFileReader::readRecordInto(Record& record, NumberItemTexts* numberTexts) {
  const auto text = [this](std::string& into) {
    if (!readSavedText(into)) readTextOfAnyForm(into);
  };
  text(record.oac);
  text(record.county);
  text(record.state);
  text(record.basin);
  text(record.prospect);
  text(record.owner);
  record.grossMiles = readNumber();
  if (numberTexts) numberTexts->grossMiles = lastItemBytes();
  record.netMiles = readNumber();
  if (numberTexts) numberTexts->netMiles = lastItemBytes();
  text(record.foldType);
  text(record.yearShot);
  text(record.wattiBase);
  text(record.tubeFile);
}

std::vector<Record> readRecords(DataFileReader& reader) {
  // Room for a full table at once: the records are never moved while read.
  std::vector<Record> records;
  records.reserve(static_cast<std::size_t>(kTableRows));
  while (!reader.atEndOfData()) {
    if (records.size() == static_cast<std::size_t>(kTableRows))
      reportFailure(FailureCode::TooManyRecords);
    // Read in its place: a record that fails part-way goes with the whole load.
    reader.readRecordInto(records.emplace_back());
  }
  return records;
}

namespace {

// Rows 1..count of the entry table, just loaded, into the sorted and result
// tables; the record count becomes count.
void copyLoadedRows(RecordTables& tables, int count) {
  for (int row = 1; row <= count; ++row) {
    tables.sortedTable[row] = tables.entryTable[row];
    tables.hitCount = row;
    tables.resultTable[tables.hitCount] = tables.sortedTable[row];
  }
  tables.recordCount = count;
}

}  // namespace

void placeLoadedRecords(RecordTables& tables, std::vector<Record> records) {
  int row = 0;
  for (Record& record : records) tables.entryTable[++row] = std::move(record);
  copyLoadedRows(tables, row);
}

namespace {

// The rows of the entry table that a load writes over, put back when it fails
// part-way (or holds more records than the tables): the rows up to the record
// count from the sorted table, which holds the same records whenever the menu
// shows and so whenever a load begins; the others, and all of them while
// records are being added, from the copies taken as each row is reached.
// Putting back allocates nothing: each row held those texts before.
class EntryRowsKept {
 public:
  explicit EntryRowsKept(Program& program)
      : tables_(program.tables),
        likeSorted_(program.addingRecords ? 0 : program.tables.recordCount) {}
  EntryRowsKept(const EntryRowsKept&) = delete;
  EntryRowsKept& operator=(const EntryRowsKept&) = delete;
  ~EntryRowsKept() {
    if (kept_) return;
    for (int row = 1; row <= std::min(reached_, likeSorted_); ++row)
      tables_.entryTable[row] = tables_.sortedTable[row];
    for (std::size_t i = 0; i < others_.size(); ++i)
      tables_.entryTable[likeSorted_ + 1 + static_cast<int>(i)] = std::move(others_[i]);
  }

  // The next row, to be written over.
  Record& nextRow() {
    const int row = reached_ + 1;
    if (row > likeSorted_) {
      if (others_.empty()) others_.reserve(static_cast<std::size_t>(kTableRows - likeSorted_));
      others_.push_back(std::move(tables_.entryTable[row]));
    }
    reached_ = row;
    return tables_.entryTable[row];
  }
  int rowsReached() const { return reached_; }
  // The load succeeded: the rows stay as written.
  void keep() { kept_ = true; }

 private:
  RecordTables& tables_;
  int likeSorted_;  // rows 1..likeSorted_ are the sorted table's
  int reached_ = 0;
  std::vector<Record> others_;  // rows likeSorted_+1.. as they were
  bool kept_ = false;
};

}  // namespace

void loadRecords(Program& program) {
  const auto file = diskFileOf(program.dataPath);
  if (!file) reportFailure(FailureCode::BadFileNumber);
  std::unique_ptr<host::FileReader> opened;
  std::unique_ptr<host::HeldFile> held;
  if (const auto status = program.disk.loadFile(file->drive, file->name, opened, held);
      status != host::DiskStatus::Ok)
    reportFailure(failureCodeOf(status));
  // Each record is read straight into its row of the entry table, which
  // nothing else looks at meanwhile (a rescue takes the sorted table); a file
  // that fails part-way, or holds more records than the tables, leaves every
  // table as it was. The screen shows "PLEASE WAIT" for each record as it is
  // read: the same screen each time, so it is written once and shown as often
  // as the output allows.
  EntryRowsKept rows(program);
  {
    DataFileReader reader(*opened);
    while (!reader.atEndOfData()) {
      if (rows.rowsReached() == kTableRows) reportFailure(FailureCode::TooManyRecords);
      reader.readRecordInto(rows.nextRow());
      if (rows.rowsReached() == 1) showWaitScreen(program.console);
      program.console.outputProgress();
    }
  }
  if (const auto status = opened->finish(); status != host::DiskStatus::Ok)
    reportFailure(failureCodeOf(status));
  opened.reset();  // closed before the other tables change

  copyLoadedRows(program.tables, rows.rowsReached());
  rows.keep();
  program.unsavedChanges = false;
  program.loadedDataPath = program.dataPath;
  program.heldFile = std::move(held);
  planCrashRescue(program);
}

}  // namespace oac
