/*
 * Checks how the bytes of a data file become items and how loadRecords turns those items into rows
 * of the record tables. The first half drives DataFileReader directly: one table of byte strings
 * and expected items is read from a string and again through ChunkedReader, and both must give the
 * same items. After that come the end of the data, overflow and the 255-byte limit of one item.
 * The second half puts a file into a test folder, runs loadRecords on it and compares the tables,
 * the counts, the screen and the failure. A load that fails must leave the tables, the counts and
 * the unsaved mark alone.
 */
#include "store/data_file_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/failures.h"
#include "tests/support/faulty_disk.h"
#include "tests/support/fixture.h"
#include "tests/support/records.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

using testing::Ending;
using testing::exampleRecord;
using testing::numberedFile;
using testing::numberedRecord;
using testing::readFixture;
using testing::TestProgram;

// The next item of the kind asked for, as a prompt's items are made.
InputItem readItem(DataFileReader& reader, ItemKind kind) {
  // Only the member that belongs to the kind is filled. The caller has to name the kind because
  // the bytes don't tell it: the same 12 can be read as a text or as a number.
  InputItem item;
  item.kind = kind;
  if (kind == ItemKind::Text) {
    reader.readTextInto(item.text);
  } else {
    item.number = reader.readNumber();
  }
  return item;
}

std::string readText(DataFileReader& reader) {
  std::string text;
  reader.readTextInto(text);
  return text;
}

// ---- one item at a time -------------------------------------------------

struct Expected {
  // The kind decides both which read is made and which of the two values is compared; the other
  // one keeps its default and is ignored.
  ItemKind kind;
  std::string text;
  double number = 0;
};
Expected text(std::string t) { return {ItemKind::Text, std::move(t)}; }
Expected number(double n) { return {ItemKind::Number, "", n}; }

struct ItemCase {
  // Printed with each mismatch, since all cases share one loop and the line number alone would not
  // tell them apart.
  const char* what;
  std::string bytes;
  std::vector<Expected> items;
};

// Each case lists every item its bytes hold, because the tests ask for the end of the data right
// after the last one. So "X,-," is two numbers and not three: the last comma closes the second
// item and begins nothing. Cases with NUL bytes pass an explicit length, as a std::string made
// from a bare literal stops at the first NUL; a wrong length would cut the case short. "\x1a"
// stands apart from "CD" because C and D are hex digits and would be taken into the escape.
const std::vector<ItemCase> kItemCases = {
    {"a quoted text keeps its commas", "\"A,B\",\"C\"", {text("A,B"), text("C")}},
    {"a quoted text keeps line ends", "\"A\r\nB\",C", {text("A\r\nB"), text("C")}},
    {"blanks around an unquoted text go", "   AB CD   ,X", {text("AB CD"), text("X")}},
    {"leading tabs go, trailing tabs stay", "\t AB\t,X", {text("AB\t"), text("X")}},
    {"blanks after a closing quote", "\"A\"   ,\"B\"", {text("A"), text("B")}},
    {"bytes after a closing quote begin the next item", "\"A\"X,\"B\"", {text("A"), text("X"),
     text("B")}},
    {"a quote left after leading tabs opens a text", "\t\"A,B\"", {text("A"), text("B\"")}},
    {"a quote inside an unquoted text stays", "AB\"CD\",X", {text("AB\"CD\""), text("X")}},
    {"a quoted number reads 0", "\"12\",12X\r\n", {number(0), number(12)}},
    {"a blank ends a number", "12 34,5", {number(12), number(34), number(5)}},
    {"a number without digits reads 0", "X,-,", {number(0), number(0)}},
    {"an LF is dropped from a text", "A\nB,C", {text("AB"), text("C")}},
    {"an LF does not end a number", "10\n\"2D\",3", {number(10), number(3)}},
    {"a CR after an LF is dropped", "A\n\rB,C", {text("AB"), text("C")}},
    {"CR LF ends an item", "A\r\nB", {text("A"), text("B")}},
    {"a CR alone ends an item", "A\rB", {text("A"), text("B")}},
    {"a line end right after a comma is an empty item", "A,\r\nB", {text("A"), text(""),
     text("B")}},
    {"an empty line is an empty item", "\r\nX", {text(""), text("X")}},
    {"NUL bytes are dropped", std::string("\"A\0B\",X\0Y,1\0002", 13), {text("AB"), text("XY"),
     number(12)}},
    {"a NUL where an item begins makes it unquoted", std::string("\0\"C\",D", 6), {text("C"),
     text("D")}},
    {"a quoted text may run to the end", "\"ABC", {text("ABC")}},
    {"the end byte ends a text", "AB\x1a" "CD", {text("AB")}},
    {"the end byte ends a quoted text", "\"AB\x1a" "CD\"", {text("AB")}},
    {"a CR alone after a closing quote", "\"A\"\rB", {text("A"), text("B")}},
    {"an LF after a closing quote is left for the next item", "\"A\"\n,B", {text("A"), text(""),
     text("B")}},
    {"a line end after the blank that ends a number", "12  \r\n5", {number(12), number(5)}},
    {"a CR after an LF does not end a number", "1\n\r2,3", {number(12), number(3)}},
    {"a CR after a CR LF ends an empty item", "A\r\n\rB", {text("A"), text(""), text("B")}},
    {"a NUL before blanks begins a number that the blank ends", std::string("\0 12,3", 6),
     {number(0), number(12), number(3)}},
    {"a NUL after a closing quote begins the next item", std::string("\"A\"\0,B", 6),
     {text("A"), text(""), text("B")}},
    {"a NUL begins an item even before the end byte", std::string("\0\x1a", 2), {text("")}},
};

TEST(DataFileReader, ReadsItemsByTheirRules) {
  // A fresh reader for each case keeps one case's leftover bytes out of the next.
  for (const auto& c : kItemCases) {
    DataFileReader reader(c.bytes);
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      const Expected& e = c.items[i];
      const InputItem item = readItem(reader, e.kind);
      if (e.kind == ItemKind::Text) {
        EXPECT_EQ(item.text, e.text) << c.what << ", item " << i;
      } else {
        EXPECT_EQ(item.number.value(), e.number) << c.what << ", item " << i;
      }
    }
    // Catches bytes left behind by the last item, which the comparisons of the items would not
    // notice.
    EXPECT_TRUE(reader.atEndOfData()) << c.what;
  }
}

// The bytes in reads of at most `chunk` bytes each.
class ChunkedReader : public host::FileReader {
 public:
  ChunkedReader(std::string bytes, std::size_t chunk) : bytes_(std::move(bytes)), chunk_(chunk) {}
  host::DiskStatus read(char* buffer, std::size_t size, std::size_t& got) override {
    // copy returns how many bytes it took, which may be fewer than asked for. Once at_ equals the
    // length it returns 0, so the end of the file shows as a read that is Ok and got nothing. at_
    // can't pass the length, where copy would throw.
    got = bytes_.copy(buffer, std::min(size, chunk_), at_);
    at_ += got;
    return host::DiskStatus::Ok;
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t at_ = 0;
};

// Items as a save writes them are read at once when a read holds them whole,
// and byte by byte across the edges of the reads: the same items either way,
// from the same places.
TEST(DataFileReader, ItemsReadTheSameWhereverTheReadsEnd) {
  // A copy, so that the longer cases added here stay out of the shared table.
  std::vector<ItemCase> cases = kItemCases;
  cases.push_back({"a saved record", numberedFile(1),
                   {text("W-1"), text("COUNTY 1"), text("ST"), text("BASIN 1"),
                    text("PROSPECT 1"), text("OWNER 1"), number(1.5), number(1), text("2D"),
                    text("191"), text("WB1"), text("TF1")}});
  // The 255 zeros use up the whole limit, so the comma is left over. It then ends an item of its
  // own without digits, which reads 0; that is the second 0, ahead of 5 and 7.
  cases.push_back({"a number of 255 bytes ends before its comma",
                   std::string(255, '0') + ",5\r\n7",
                   {number(0), number(0), number(5), number(7)}});
  // One byte shorter: 253 zeros and the 9 make 254 bytes, and the comma is the 255th. It still
  // belongs to the number, so 5 follows with no extra 0 between.
  cases.push_back({"a number of 254 bytes takes its comma", std::string(253, '0') + "9,5",
                   {number(9), number(5)}});
  cases.push_back({"a CR without its LF after a quoted text", "\"A\"\rB", {text("A"),
                   text("B")}});
  for (const ItemCase& c : cases) {
    // From one byte at a time up to one more than the whole case, so that an edge between reads
    // falls after every byte in turn, and the largest size gives all bytes in a single read with
    // room to spare.
    for (std::size_t chunk = 1; chunk <= c.bytes.size() + 1; ++chunk) {
      // Declared before the reader that takes it by reference, so it is destroyed after that
      // reader.
      ChunkedReader file(c.bytes, chunk);
      DataFileReader chunked(file);
      DataFileReader whole(c.bytes);
      for (std::size_t i = 0; i < c.items.size(); ++i) {
        const Expected& e = c.items[i];
        const InputItem item = readItem(chunked, e.kind);
        // The result is dropped; the call only moves the second reader over the same item so that
        // the places below can be compared.
        readItem(whole, e.kind);
        if (e.kind == ItemKind::Text) {
          EXPECT_EQ(item.text, e.text) << c.what << ", item " << i << ", reads of " << chunk;
        } else {
          EXPECT_EQ(item.number.value(), e.number)
              << c.what << ", item " << i << ", reads of " << chunk;
        }
        // Equal items are not enough: a reader that lost count at the edge of a read could still
        // return the right text with a wrong place.
        EXPECT_EQ(chunked.itemStart(), whole.itemStart()) << c.what << ", item " << i;
        EXPECT_EQ(chunked.position(), whole.position()) << c.what << ", item " << i;
      }
      EXPECT_TRUE(chunked.atEndOfData()) << c.what << ", reads of " << chunk;
    }
  }
}

TEST(DataFileReader, TheEndByteEndsTheDataForGood) {
  DataFileReader reader("A,B\x1a" ",C");
  EXPECT_FALSE(reader.atEndOfData());
  EXPECT_EQ(readText(reader), "A");
  EXPECT_EQ(readText(reader), "B");
  EXPECT_TRUE(reader.atEndOfData());
  // Asked twice on purpose: the question must not step over the end byte and find the ",C" behind
  // it.
  EXPECT_TRUE(reader.atEndOfData());
}

TEST(DataFileReader, AnythingButTheEndByteMeansMoreData) {
  // A blank or a line end counts as more data even if no full item follows. Blanks alone are the
  // telling case: atEndOfData says false here, yet reading a text from them fails with
  // InputPastEnd in the test further down.
  for (std::string bytes : {std::string(" "), std::string("\r\n"), std::string(1, '\0')})
    EXPECT_FALSE(DataFileReader(bytes).atEndOfData()) << static_cast<int>(bytes[0]);
  EXPECT_TRUE(DataFileReader("").atEndOfData());
  EXPECT_TRUE(DataFileReader("\x1a").atEndOfData());
}

FailureCode failureOfReading(std::string bytes, ItemKind kind) {
  DataFileReader reader(bytes);
  try {
    // Reads until the reader throws. The bound keeps the test from hanging if it never does; it
    // only has to exceed the number of items in the inputs, which is two at most.
    for (int i = 0; i < 100; ++i) readItem(reader, kind);
  } catch (const FatalFailure& failure) {
    return failure.code;
  }
  return FailureCode::DiskMediaError;  // none: the data never ended
}

TEST(DataFileReader, DataEndingWhereAnItemShouldBeginIsInputPastEnd) {
  // "A,B" and "\"A\"" give their items first and fail on the read after them, so an item that the
  // end of the data closes is still delivered. The other three fail on the first read.
  for (std::string bytes : {"", "   ", "\x1a", "A,B", "\"A\""})
    EXPECT_EQ(failureOfReading(bytes, ItemKind::Text), FailureCode::InputPastEnd) << bytes;
  EXPECT_EQ(failureOfReading("1,2", ItemKind::Number), FailureCode::InputPastEnd);
}

TEST(DataFileReader, ANumberBeyondTheRangeIsOverflow) {
  EXPECT_EQ(failureOfReading("1E+39,1", ItemKind::Number), FailureCode::Overflow);
  // Large values of either sign that still fit. The bounds are looser than the values so that
  // rounding to the stored precision can't fail the test.
  DataFileReader reader("1.7E+38,-1E+38");
  EXPECT_GT(reader.readNumber().value(), 1.6e38);
  EXPECT_LT(reader.readNumber().value(), -0.9e38);
}

// ---- the 255-byte limit of one item --------------------------------------

TEST(DataFileReader, AQuotedTextOf253CharactersSurvives) {
  // With its two quotes this text takes 255 bytes, exactly the limit, so the closing quote is
  // still seen as one.
  const std::string long253(253, 'L');
  DataFileReader reader("\"" + long253 + "\",\"NEXT\"");
  EXPECT_EQ(readText(reader), long253);
  EXPECT_EQ(readText(reader), "NEXT");
  EXPECT_TRUE(reader.atEndOfData());
}

TEST(DataFileReader, AQuotedTextOf254CharactersEndsBeforeItsClosingQuote) {
  // The opening quote and 254 characters already make 255 bytes, so the item ends there and its
  // closing quote is left unread.
  const std::string long254(254, 'L');
  DataFileReader reader("\"" + long254 + "\",\"NEXT\"");
  EXPECT_EQ(readText(reader), long254);
  // The closing quote opens the next item, which the comma ends.
  EXPECT_EQ(readText(reader), ",");
  // The quote before NEXT has just closed the "," item, so NEXT begins without one and is read as
  // an unquoted text, in which the last quote is an ordinary character.
  EXPECT_EQ(readText(reader), "NEXT\"");
}

TEST(DataFileReader, AnUnquotedItemEndsAfter255Bytes) {
  DataFileReader reader(std::string(300, 'X') + ",Y");
  EXPECT_EQ(readText(reader), std::string(255, 'X'));
  // The limit splits the run and loses nothing: 255 + 45 = 300, and the second piece ends at the
  // comma as usual.
  EXPECT_EQ(readText(reader), std::string(45, 'X'));
  EXPECT_EQ(readText(reader), "Y");
}

TEST(DataFileReader, TheBytesAfterThe255thBeginTheNextItemEvenWhenASeparator) {
  DataFileReader reader(std::string(255, 'X') + ",Y");
  EXPECT_EQ(readText(reader), std::string(255, 'X'));
  // The comma is byte 256, so it can't close the long item; it ends an empty one instead.
  EXPECT_EQ(readText(reader), "");
  EXPECT_EQ(readText(reader), "Y");
}

TEST(DataFileReader, NulBytesDoNotCountTowardsTheLimit) {
  std::string bytes;
  // 510 bytes in all, half of them NUL. If those counted, the first text would end after about 128
  // X.
  for (int i = 0; i < 255; ++i) bytes += std::string("X\0", 2);
  DataFileReader reader(bytes + "Y,Z");
  EXPECT_EQ(readText(reader), std::string(255, 'X'));
  EXPECT_EQ(readText(reader), "Y");
}

// ---- whole files ----------------------------------------------------------

struct Loaded {
  // How the run ended, with the failure's code when there was one.
  Ending ending;
  std::optional<FailureCode> failure;
};

Loaded load(TestProgram& test, const std::string& bytes,
            const std::string& dataPath = "A:WELLS.OAC") {
  // The file is put under WELLS.OAC whatever dataPath says, so a different path tests opening and
  // not the content. Calling this again on the same test replaces the file but keeps the tables,
  // which the tests of repeated loads depend on.
  test.folder.write("WELLS.OAC", bytes);
  test.program.dataPath = dataPath;
  const Ending ending = test.run(loadRecords);
  return {ending, test.failure ? std::optional(test.failure->code) : std::nullopt};
}

void expectRowInAllTables(const TestProgram& test, int row, const Record& expected) {
  // A load puts each record at the same row of all three tables; rows are counted from 1.
  EXPECT_EQ(test.program.tables.entryTable[row], expected) << "entry row " << row;
  EXPECT_EQ(test.program.tables.sortedTable[row], expected) << "sorted row " << row;
  EXPECT_EQ(test.program.tables.resultTable[row], expected) << "result row " << row;
}

TEST(LoadRecords, FilesOfTheExampleRecordInEveryLayoutLoadTheSame) {
  for (const char* fixture : {"one_record.oac", "no_end_byte.oac", "twelve_items_one_line.oac",
                              "one_item_per_line.oac", "unquoted_items.oac", "nul_bytes.oac",
                              "garbage_after_end_byte.oac"}) {
    TestProgram test;
    // Set beforehand so that finding it false afterwards proves that the load cleared it.
    test.program.unsavedChanges = true;
    ASSERT_EQ(load(test, readFixture(fixture)).ending, Ending::Returned) << fixture;
    EXPECT_EQ(test.program.tables.recordCount, 1) << fixture;
    EXPECT_EQ(test.program.tables.hitCount, 1) << fixture;
    expectRowInAllTables(test, 1, exampleRecord());
    EXPECT_FALSE(test.program.unsavedChanges);
  }
}

TEST(LoadRecords, EveryRecordShowsPleaseWait) {
  TestProgram test;
  ASSERT_EQ(load(test, numberedFile(3)).ending, Ending::Returned);
  // Three records leave a single PLEASE WAIT in the top row and the cursor at the start of the
  // second, so the message doesn't move down the screen with each record.
  std::vector<std::string> expected(25);
  expected[0] = "PLEASE WAIT";
  EXPECT_EQ(test.screenRows(), expected);
  EXPECT_EQ(test.console.screen().row(), 2);
  EXPECT_EQ(test.console.screen().column(), 1);
}

TEST(LoadRecords, EmptyFilesLoadNoRecordAndLeaveTheHitCount) {
  for (const char* fixture : {"empty.oac", "only_end_byte.oac", "zero_records.oac"}) {
    TestProgram test;
    // Two different nonzero counts, so that a count set to 0 and a count left alone can be told
    // apart. A load that does find records sets both.
    test.program.tables.recordCount = 4;
    test.program.tables.hitCount = 7;
    ASSERT_EQ(load(test, readFixture(fixture)).ending, Ending::Returned) << fixture;
    EXPECT_EQ(test.program.tables.recordCount, 0) << fixture;
    EXPECT_EQ(test.program.tables.hitCount, 7) << fixture;
  }
}

TEST(LoadRecords, AQuotedCommaAQuotedNumberAndTrailingLetters) {
  TestProgram test;
  ASSERT_EQ(load(test, readFixture("quoted_comma_and_numbers.oac")).ending, Ending::Returned);
  const Record& r = test.program.tables.sortedTable[1];
  EXPECT_EQ(r.oac, "A,B");
  EXPECT_EQ(r.county, "C");
  // The rules for single items, seen through a whole record: a quoted number gives 0 and letters
  // after the digits are dropped. The right tubeFile shows that neither shifted the fields behind
  // it.
  EXPECT_EQ(r.grossMiles.value(), 0);
  EXPECT_EQ(r.netMiles.value(), 12);
  EXPECT_EQ(r.tubeFile, "K");
}

TEST(LoadRecords, LinesEndingInLineFeedAloneLoadWrongly) {
  TestProgram test;
  // The load returns normally, because twelve items are still found for the record; only the
  // values show that they landed in the wrong fields.
  ASSERT_EQ(load(test, readFixture("lf_only_lines.oac")).ending, Ending::Returned);
  EXPECT_EQ(test.program.tables.recordCount, 1);
  const Record& r = test.program.tables.sortedTable[1];
  EXPECT_EQ(r.prospect, "PROSPECT A");
  EXPECT_EQ(r.netMiles.value(), 10);
  // The net miles took "2D" with them; every later field moved up by one.
  EXPECT_EQ(r.foldType, "1981");
  EXPECT_EQ(r.yearShot, "W-1");
  EXPECT_EQ(r.wattiBase, "T-1");
  EXPECT_EQ(r.tubeFile, "");
}

TEST(LoadRecords, DataEndingInsideARecordIsInputPastEnd) {
  for (const char* fixture : {"trailing_empty_line.oac", "trailing_empty_line_at_end.oac",
                              "cut_short_record.oac"}) {
    TestProgram test;
    const Loaded loaded = load(test, readFixture(fixture));
    // An empty line is an empty item, so one after the last record already begins another record,
    // whose remaining items are missing.
    EXPECT_EQ(loaded.ending, Ending::Failure) << fixture;
    EXPECT_EQ(loaded.failure, FailureCode::InputPastEnd) << fixture;
    // The complete record before it was read.
    EXPECT_EQ(test.topRows(2), (std::vector<std::string>{"PLEASE WAIT", ""})) << fixture;
  }
}

TEST(LoadRecords, AFileThatFailsLeavesTheTablesAsTheyWere) {
  std::string cutShort = numberedFile(7);
  // Keeps 20 bytes of the seventh record, too few for its twelve items. Six complete records come
  // before the failure, one more than the five loaded below.
  cutShort.resize(cutShort.find("\"W-7\"") + 20);
  for (const std::string& bytes : {numberedFile(201), cutShort}) {
    TestProgram test;
    // Records 11 to 15, so that no row can match a record of the failing file, whose numbers start
    // at 1.
    ASSERT_EQ(load(test, numberedFile(5, 11)).ending, Ending::Returned);
    // The load above cleared the mark, so it is set again to show that a failed load keeps it.
    test.program.unsavedChanges = true;
    ASSERT_EQ(load(test, bytes).ending, Ending::Failure);
    EXPECT_EQ(test.program.tables.recordCount, 5);
    EXPECT_EQ(test.program.tables.hitCount, 5);
    for (int row = 1; row <= 5; ++row) expectRowInAllTables(test, row, numberedRecord(10 + row));
    // Row 6 was never filled, yet the failing file has a sixth record. A load that wrote its rows
    // as it read them would show here.
    EXPECT_EQ(test.program.tables.entryTable[6], Record{});
    EXPECT_TRUE(test.program.unsavedChanges);
  }
}

// The rows past the count keep their leftovers, which need not be those of the
// sorted table; while records are being added the entry table's rows are its
// own too. A load that fails leaves every row of every table as it was.
TEST(LoadRecords, AFileThatFailsLeavesEveryRowAsItWas) {
  std::string cutShort = numberedFile(7);
  cutShort.resize(cutShort.find("\"W-7\"") + 20);
  for (const bool adding : {false, true}) {
    SCOPED_TRACE(adding ? "while adding" : "at the menu");
    TestProgram test;
    RecordTables& tables = test.program.tables;
    // Every table gets its own range of numbers: sorted 11 to 19, result 51 to 59, entry 31 to 39.
    // Only at the menu do entry rows 1 to 3 equal the sorted ones. A row restored from the wrong
    // table would therefore be noticed.
    for (int row = 1; row <= 9; ++row) {
      tables.sortedTable[row] = numberedRecord(10 + row);
      tables.entryTable[row] = numberedRecord(row <= 3 && !adding ? 10 + row : 30 + row);
      tables.resultTable[row] = numberedRecord(50 + row);
    }
    // Rows 4 to 9 are now past the count, and the two counts differ so that neither can stand in
    // for the other.
    tables.recordCount = 3;
    tables.hitCount = 2;
    test.program.addingRecords = adding;
    const RecordTables before = tables;
    ASSERT_EQ(load(test, cutShort).ending, Ending::Failure);
    // Goes over the whole tables, row 0 and the last row included, and not just the rows in use.
    for (int row = 0; row <= kTableRows; ++row) {
      EXPECT_EQ(tables.entryTable[row], before.entryTable[row]) << "entry row " << row;
      EXPECT_EQ(tables.sortedTable[row], before.sortedTable[row]) << "sorted row " << row;
      EXPECT_EQ(tables.resultTable[row], before.resultTable[row]) << "result row " << row;
    }
    EXPECT_EQ(tables.recordCount, 3);
    EXPECT_EQ(tables.hitCount, 2);
  }
}

TEST(LoadRecords, ANumberBeyondTheRangeIsOverflow) {
  TestProgram test;
  EXPECT_EQ(load(test, readFixture("number_overflow.oac")).failure, FailureCode::Overflow);
}

TEST(LoadRecords, TwoHundredRecordsFillTheTables) {
  TestProgram test;
  // The largest file accepted; one record more is refused in the next test.
  ASSERT_EQ(load(test, numberedFile(200)).ending, Ending::Returned);
  EXPECT_EQ(test.program.tables.recordCount, 200);
  expectRowInAllTables(test, 200, numberedRecord(200));
}

TEST(LoadRecords, AFileOfMoreThan200RecordsIsRefusedAndLeftAsItIs) {
  TestProgram test;
  const std::string bytes = numberedFile(201);
  const Loaded loaded = load(test, bytes);
  EXPECT_EQ(loaded.ending, Ending::Failure);
  EXPECT_EQ(loaded.failure, FailureCode::TooManyRecords);
  EXPECT_EQ(failureMessage(*loaded.failure), "TOO MANY RECORDS - 200 MAX");
  EXPECT_EQ(test.folder.read("WELLS.OAC"), bytes);
}

TEST(LoadRecords, ASecondShorterLoadLeavesTheRowsAfterIt) {
  TestProgram test;
  ASSERT_EQ(load(test, numberedFile(5)).ending, Ending::Returned);
  // Records 101 to 103 replace rows 1 to 3. Rows 4 and 5 lie past the new count and keep what the
  // first load put there, in all three tables.
  ASSERT_EQ(load(test, numberedFile(3, 101)).ending, Ending::Returned);
  EXPECT_EQ(test.program.tables.recordCount, 3);
  EXPECT_EQ(test.program.tables.hitCount, 3);
  for (int row = 1; row <= 3; ++row) expectRowInAllTables(test, row, numberedRecord(100 + row));
  for (int row = 4; row <= 5; ++row) expectRowInAllTables(test, row, numberedRecord(row));
}

TEST(LoadRecords, FailuresOfOpeningTheFile) {
  struct OpenCase {
    const char* dataPath;
    FailureCode failure;
  };
  // WELLS.OAC exists in every case. Only OTHER.OAC is a well-formed name without a file; the
  // others are rejected for the path itself: an empty name, nine characters, a drive past Y and a
  // slash.
  for (const OpenCase& c : {OpenCase{"A:OTHER.OAC", FailureCode::FileNotFound},
                            OpenCase{"A:.OAC", FailureCode::BadFileNumber},
                            OpenCase{"A:WELLSWELL.OAC", FailureCode::BadFileNumber},
                            OpenCase{"Z:WELLS.OAC", FailureCode::BadFileNumber},
                            OpenCase{"A:../WELLS.OAC", FailureCode::BadFileNumber}}) {
    TestProgram test;
    EXPECT_EQ(load(test, numberedFile(1), c.dataPath).failure, c.failure) << c.dataPath;
    EXPECT_EQ(test.program.tables.recordCount, 0);
  }
}

TEST(LoadRecords, DiskAnswersBecomeTheirFailures) {
  struct StatusCase {
    host::DiskStatus status;
    FailureCode failure;
  };
  for (const StatusCase& c :
       {StatusCase{host::DiskStatus::NotFound, FailureCode::FileNotFound},
        StatusCase{host::DiskStatus::NotReady, FailureCode::DiskNotReady},
        StatusCase{host::DiskStatus::IoError, FailureCode::DeviceIoError},
        StatusCase{host::DiskStatus::MediaError, FailureCode::DiskMediaError}}) {
    TestProgram test;
    testing::FaultyDisk faulty(test.disk);
    faulty.readFailure = c.status;
    // A second Program, since the one inside the test doesn't use the faulty disk. The lambda
    // ignores the Program it is given and loads this one, while test.run still catches the
    // failure.
    Program program(test.console, faulty);
    program.dataPath = "A:WELLS.OAC";
    // The file is there, so the NotFound case comes from the disk's answer and not from a missing
    // file.
    test.folder.write("WELLS.OAC", numberedFile(1));
    ASSERT_EQ(test.run([&](Program&) { loadRecords(program); }), Ending::Failure);
    EXPECT_EQ(test.failure->code, c.failure);
  }
}

}  // namespace
}  // namespace oac
