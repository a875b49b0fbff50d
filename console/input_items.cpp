/*
 * Reads a line from left to right, one item for each kind asked for, with LineReader keeping the
 * single place that moves on. An item reader stops in front of the separator, and splitLine judges
 * what stands there: a comma between items, the line's end after the last. A refusal clears the
 * items already read.
 */
#include "console/input_items.h"

#include <algorithm>

#include "console/number_text.h"

namespace oac {

namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';

class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  void skipBlanks() {
    while (place_ < line_.size() && line_[place_] == kBlank) ++place_;
  }
  bool atEnd() const { return place_ >= line_.size(); }
  // Call only when atEnd() is false; there is no range test here.
  char next() const { return line_[place_]; }
  void pass() { ++place_; }

  std::string textItem() {
    skipBlanks();
    if (!atEnd() && next() == kQuote) {
      // Blanks and commas inside the quotes belong to the item; a missing
      // closing quote lets the item run to the end of the line.
      std::size_t from = place_ + 1;
      std::size_t close = line_.find(kQuote, from);
      if (close == std::string_view::npos) {
        place_ = line_.size();
        return std::string(line_.substr(from));
      }
      // Only blanks may follow the closing quote before the separator: "A"B stops at the B, and
      // splitLine answers Redo.
      place_ = close + 1;
      return std::string(line_.substr(from, close - from));
    }
    std::size_t comma = line_.find(',', place_);
    std::size_t end = comma == std::string_view::npos ? line_.size() : comma;
    std::string_view item = line_.substr(place_, end - place_);
    // The place stays on the comma, which splitLine tests and passes.
    place_ = end;
    std::size_t last = item.find_last_not_of(kBlank);
    return std::string(last == std::string_view::npos ? std::string_view{}
                                                      : item.substr(0, last + 1));
  }

  // False when the number is beyond the range.
  bool numberItem(Single& value) {
    NumberReading reading = textToNumber(line_, place_);
    if (reading.overflow) return false;
    value = reading.value;
    // Text without a number reads as 0 and takes nothing. An empty line is thus accepted as 0,
    // while "ABC" leaves the A standing and gets Redo.
    place_ = std::max(reading.end, place_);
    return true;
  }

 private:
  std::string_view line_;
  std::size_t place_ = 0;
};

}  // namespace

SplitResult splitLine(std::string_view line, const std::vector<ItemKind>& kinds) {
  SplitResult result;
  LineReader reader(line);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    InputItem item;
    item.kind = kinds[i];
    if (item.kind == ItemKind::Text) {
      item.text = reader.textItem();
    } else if (!reader.numberItem(item.number)) {
      result.outcome = ItemVerdict::Overflow;
      result.items.clear();
      return result;
    }
    result.items.push_back(std::move(item));

    reader.skipBlanks();
    bool last = i + 1 == kinds.size();
    // For two numbers, "1,2" passes; "1" fails for want of a comma, and "1,2,3" because the last
    // item is not at the end.
    if (!last && !reader.atEnd() && reader.next() == ',') {
      reader.pass();
    } else if (!(last && reader.atEnd())) {
      result.outcome = ItemVerdict::Redo;
      result.items.clear();
      return result;
    }
  }
  // The loop never ran, so the line's end is tested here: only an empty or blank line fits.
  if (kinds.empty()) {
    reader.skipBlanks();
    if (!reader.atEnd()) {
      result.outcome = ItemVerdict::Redo;
      return result;
    }
  }
  result.outcome = ItemVerdict::Accept;
  return result;
}

}  // namespace oac
