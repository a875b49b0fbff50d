#pragma once
// Loading: the reader of the open data file, one item at a time, text or
// number, and the loading of the records it holds. The file is read in blocks
// as the items need them: its size costs no memory, and nothing after the point
// where loading stops is read.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/input_items.h"
#include "console/single.h"
#include "store/record_tables.h"
#include "host/disk.h"
#include "store/program.h"

namespace oac {

struct NumberItemTexts;

class DataFileReader {
 public:
  // The most bytes one item collects; the opening quote of a text counts.
  static constexpr std::size_t kItemLimit = 255;

  // The bytes of the block reads.
  static constexpr std::size_t kBlockSize = 64 * 1024;

  // All the data at once.
  explicit DataFileReader(std::string bytes) : bytes_(std::move(bytes)), view_(bytes_) {}
  // An open file; a failed read ends the program with its disk failure.
  explicit DataFileReader(host::FileReader& file) : file_(&file) {}
  DataFileReader(const DataFileReader&) = delete;
  DataFileReader& operator=(const DataFileReader&) = delete;

  // No byte left, or the next one is the end-of-file byte 1Ah. Consumes nothing.
  bool atEndOfData() { return !peek(); }

  // The next text item, straight into text (which it replaces); "Input past
  // end" when the data ends where it should begin.
  void readTextInto(std::string& text);
  // The next number item; "Input past end" as for a text, "Overflow" for a
  // number beyond the range.
  Single readNumber();
  // The twelve items of the next record, in the order the file holds them,
  // into a record made beforehand; with numberTexts, the texts its two numbers
  // were read from.
  void readRecordInto(Record& record, NumberItemTexts* numberTexts = nullptr);

  // How far the reading has come, in bytes from the start of the file.
  std::size_t position() const { return consumed_ + position_; }
  // Where the last item began (or, when the data ended, where it should have).
  std::size_t itemStart() const { return itemStart_; }
  // The bytes the last number item was made of, as the file holds them (NUL
  // bytes left out); good until the next item is read.
  std::string_view lastItemBytes() const { return lastItem_; }

 private:
  // The next byte; nothing at the end of the bytes or at a 1Ah, after which
  // nothing is ever read.
  std::optional<char> peek();
  // The next block into view_; false at the end of the file.
  bool readBlock();
  // Past a run of the byte, across blocks.
  void skipRunOf(char byte);
  void skipBlanks() { skipRunOf(' '); }
  // Past a run of NUL bytes, which no item collects.
  void skipNuls() { skipRunOf('\0'); }
  // Blanks, then one comma or one CR with the LF after it.
  void skipSeparator();
  // The same, with a quick look first for the comma or CR LF a save writes.
  void skipSeparatorAfterItem();
  // A number item as a save writes it, seen where it stands; false when it is not one.
  bool collectPlainNumber();
  // A text item as a save writes it, into text; false, with nothing read, for
  // any other.
  bool readSavedText(std::string& text);
  // A text item of any form, into text.
  void readTextOfAnyForm(std::string& text);
  // Where an item begins: "Input past end" when the data has ended.
  char itemBegins();
  // A quoted text after its opening quote, into text.
  void collectQuoted(std::string& text);
  // The bytes of an unquoted item, into collected.
  void collectUnquoted(ItemKind kind, std::string& collected);

  std::string bytes_;            // all the data, when given at once
  std::string_view view_;        // the bytes at hand: all the data, or the last block
  std::unique_ptr<char[]> block_;  // the block buffer of a file, made at its first read
  std::size_t position_ = 0;     // in view_
  std::size_t consumed_ = 0;     // the bytes of the blocks before this one
  std::size_t itemStart_ = 0;
  std::string_view lastItem_;   // in view_, or in lastItemBytes_
  std::string lastItemBytes_;  // a number's bytes gathered byte by byte
  std::string unquoted_;  // an unquoted text's bytes before its blanks go
  host::FileReader* file_ = nullptr;  // none: bytes_ is all there is
};

// The texts the two number items of a record were read from.
struct NumberItemTexts {
  std::string grossMiles;
  std::string netMiles;
};

// Every record up to the end of the data. More records than the tables hold is
// the failure "TOO MANY RECORDS".
std::vector<Record> readRecords(DataFileReader& reader);

// The records of a load over the tables from row 1: entry, sorted and result
// tables alike; the rows after the last record keep what they hold. The
// records move into the entry table; the other two get copies.
void placeLoadedRecords(RecordTables& tables, std::vector<Record> records);

// Reads dataPath over the tables from row 1 and sets recordCount.
void loadRecords(Program& program);

}  // namespace oac
