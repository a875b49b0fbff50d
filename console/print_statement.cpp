#include "console/print_statement.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "console/number_text.h"
#include "console/printer_channel.h"
#include "console/screen.h"

namespace oac {

namespace {

bool isSeparator(const PrintEntry& entry) { return std::holds_alternative<char>(entry.value()); }

// A statement whose last entry is a separator leaves its line open.
bool endsItsLine(std::initializer_list<PrintEntry> entries) {
  return entries.size() == 0 || !isSeparator(*(entries.end() - 1));
}

// A statement's items on its channel. Text whose characters take a column
// each (codes 32 and up, on the screen and on paper alike) and that ends
// before the line's last column is copied as it stands (writeColumns); the
// rest goes by the channel's own rules.
template <typename Channel>
class StatementLine {
 public:
  // width 0: the channel has no line width. It is taken once per statement:
  // it never changes.
  StatementLine(Channel& channel, int width) : channel_(channel), width_(width) {}

  int column() const { return channel_.column(); }
  int width() const { return width_; }

  void writeText(std::string_view text) {
    if (staysOnLine(text.size()) && takesOneColumnEach(text)) {
      channel_.writeColumns(text);
    } else {
      channel_.writeText(text);
    }
  }
  // Text known to take a column per character: number text, blanks.
  void writeKnownColumns(std::string_view text) {
    if (staysOnLine(text.size())) {
      channel_.writeColumns(text);
    } else {
      channel_.writeText(text);
    }
  }
  // Blanks go as one run: they stay on the line, a zone or tab target at most
  // column 80.
  void writeBlanks(int count) {
    static constexpr std::string_view kBlanks =
        "                                                                                ";
    while (count > 0) {
      const int now = std::min<int>(count, kBlanks.size());
      writeKnownColumns(kBlanks.substr(0, now));
      count -= now;
    }
  }
  void lineEnd() { channel_.lineEnd(); }

 private:
  bool staysOnLine(std::size_t count) const {
    return column() + static_cast<int>(count) <= width_;
  }
  // No byte below 32: eight at a time, the last eight overlapping those
  // before; a text shorter than eight four at a time, or one by one.
  static bool takesOneColumnEach(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n >= 8) {
      for (std::size_t i = 0; i + 8 < n; i += 8)
        if (hasByteBelow32(load<std::uint64_t>(p + i))) return false;
      return !hasByteBelow32(load<std::uint64_t>(p + n - 8));
    }
    if (n >= 4)
      return !hasByteBelow32(load<std::uint32_t>(p)) &&
             !hasByteBelow32(load<std::uint32_t>(p + n - 4));
    for (std::size_t i = 0; i < n; ++i)
      if (static_cast<std::uint8_t>(p[i]) < 32) return false;
    return true;
  }
  template <typename Word>
  static Word load(const char* p) {
    Word word;
    std::memcpy(&word, p, sizeof word);
    return word;
  }
  // Whether a byte of the word is below 32 (the borrow of the subtraction
  // marks only words that hold one).
  template <typename Word>
  static bool hasByteBelow32(Word word) {
    constexpr Word kOnes = static_cast<Word>(0x0101010101010101ULL);
    constexpr Word kHighBits = static_cast<Word>(0x8080808080808080ULL);
    return ((word - 32 * kOnes) & ~word & kHighBits) != 0;
  }

  Channel& channel_;
  const int width_;
};

// Starts a new line before something that needs more columns than are left,
// unless the line is still empty: nothing is ever split by this rule.
template <typename Line>
void fit(Line& line, int needed) {
  if (line.width() == 0) return;
  int left = line.width() - line.column() + 1;
  if (needed > left && line.column() != 1) line.lineEnd();
}

template <typename Line>
void writeTextItem(Line& line, std::string_view text) {
  fit(line, static_cast<int>(text.size()));
  line.writeText(text);
}

template <typename Line>
void writeNumberItem(Line& line, Single number) {
  char text[kNumberTextRoom + 1];
  const std::size_t length = writeNumberText(number, text);
  fit(line, static_cast<int>(length) + 1);  // the trailing blank belongs to the item
  text[length] = ' ';
  line.writeKnownColumns(std::string_view(text, length + 1));
}

template <typename Line>
void nextZone(Line& line) {
  // A ',' at the first column of a zone still moves to the next zone.
  int blanks = kPrintZoneWidth - (line.column() - 1) % kPrintZoneWidth;
  // The blanks must leave room for a whole zone after them; else the line ends.
  const int width = line.width();
  if (width != 0 && blanks + kPrintZoneWidth > width - line.column() + 1 && line.column() != 1) {
    line.lineEnd();
    return;
  }
  line.writeBlanks(blanks);
}

template <typename Line>
void tabTo(Line& line, int column) {
  int target = std::max(column, 1);
  const int width = line.width();
  if (width != 0 && target > width) target = (target - 1) % width + 1;
  if (line.column() > target) line.lineEnd();
  line.writeBlanks(target - line.column());
}

template <typename Line>
struct PlainWriter {
  Line& line;
  void operator()(std::string_view text) const { writeTextItem(line, text); }
  void operator()(Single number) const { writeNumberItem(line, number); }
  void operator()(TabTo tab) const { tabTo(line, tab.column); }
  void operator()(char separator) const {
    if (separator == ',') nextZone(line);
  }
};

template <typename Channel>
void writePlain(Channel& channel, int width, std::initializer_list<PrintEntry> entries,
                const CallSite& where) {
  channel.beginStatement(where);
  StatementLine<Channel> line(channel, width);
  const PlainWriter<StatementLine<Channel>> writer{line};
  for (const PrintEntry& entry : entries) std::visit(writer, entry.value());
  if (endsItsLine(entries)) line.lineEnd();
}

}  // namespace

void printStatement(OutputChannel& channel, std::initializer_list<PrintEntry> entries,
                    CallSite where) {
  // The screen and the printer take most statements: there their own calls
  // are made directly. The types are told apart by the address of their
  // type_info (no name comparison); a miss would only take the general path.
  const std::type_info& type = typeid(channel);
  if (&type == &typeid(Screen)) {
    writePlain(static_cast<Screen&>(channel), Screen::kColumns, entries, where);
    return;
  }
  if (&type == &typeid(PrinterChannel)) {
    writePlain(static_cast<PrinterChannel&>(channel), PrinterChannel::kColumns, entries,
               where);
    return;
  }
  writePlain(channel, channel.lineWidth().value_or(0), entries, where);
}

}  // namespace oac
