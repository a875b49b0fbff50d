#include "console/print_statement.h"

#include <algorithm>
#include <typeinfo>

#include "console/number_text.h"
#include "console/screen.h"

namespace oac {

namespace {

bool isSeparator(const PrintEntry& entry) { return std::holds_alternative<char>(entry.value()); }

// Starts a new line before something that needs more columns than are left,
// unless the line is still empty: nothing is ever split by this rule.
// The channel's width is taken once per statement: it never changes.
template <typename Channel>
void fit(Channel& channel, std::optional<int> width, int needed) {
  if (!width) return;
  int left = *width - channel.column() + 1;
  if (needed > left && channel.column() != 1) channel.lineEnd();
}

template <typename Channel>
void writeTextItem(Channel& channel, std::optional<int> width, std::string_view text) {
  fit(channel, width, static_cast<int>(text.size()));
  channel.writeText(text);
}

template <typename Channel>
void writeNumberItem(Channel& channel, std::optional<int> width, Single number) {
  std::string text = numberToText(number);
  fit(channel, width, static_cast<int>(text.size()) + 1);  // the trailing blank belongs to the item
  channel.writeText(text);
  channel.writeChar(' ');
}

// Blanks go as one run: they stay on the line, a zone or tab target at most
// column 80.
template <typename Channel>
void writeBlanks(Channel& channel, int count) {
  static constexpr std::string_view kBlanks =
      "                                                                                ";
  while (count > 0) {
    const int now = std::min<int>(count, kBlanks.size());
    channel.writeText(kBlanks.substr(0, now));
    count -= now;
  }
}

template <typename Channel>
void nextZone(Channel& channel, std::optional<int> width) {
  // A ',' at the first column of a zone still moves to the next zone.
  int blanks = kPrintZoneWidth - (channel.column() - 1) % kPrintZoneWidth;
  // The blanks must leave room for a whole zone after them; else the line ends.
  if (width && blanks + kPrintZoneWidth > *width - channel.column() + 1 && channel.column() != 1) {
    channel.lineEnd();
    return;
  }
  writeBlanks(channel, blanks);
}

template <typename Channel>
void tabTo(Channel& channel, std::optional<int> width, int column) {
  int target = std::max(column, 1);
  if (width) target = (target - 1) % *width + 1;
  if (channel.column() > target) channel.lineEnd();
  writeBlanks(channel, target - channel.column());
}

template <typename Channel>
struct PlainWriter {
  Channel& channel;
  std::optional<int> width;
  void operator()(std::string_view text) const { writeTextItem(channel, width, text); }
  void operator()(Single number) const { writeNumberItem(channel, width, number); }
  void operator()(TabTo tab) const { tabTo(channel, width, tab.column); }
  void operator()(char separator) const {
    if (separator == ',') nextZone(channel, width);
  }
};

struct QuotedWriter {
  FileChannel& channel;
  void operator()(std::string_view text) const {
    // Nothing inside is escaped: a double quote in the text goes out as it is.
    channel.writeChar('"');
    channel.writeText(text);
    channel.writeChar('"');
  }
  void operator()(Single number) const { channel.writeText(numberFileText(number)); }
  void operator()(TabTo) const {}
  void operator()(char) const { channel.writeChar(','); }
};

template <typename Channel, typename Writer>
void writeEntries(Channel& channel, std::initializer_list<PrintEntry> entries,
                  const Writer& writer) {
  for (const PrintEntry& entry : entries) std::visit(writer, entry.value());
  // A statement whose last entry is a separator leaves its line open.
  if (entries.size() == 0 || !isSeparator(*(entries.end() - 1))) channel.lineEnd();
}

}  // namespace

void printStatement(OutputChannel& channel, std::initializer_list<PrintEntry> entries,
                    CallSite where) {
  channel.beginStatement(where);
  // Most statements go to the screen: there its own calls are made directly.
  if (typeid(channel) == typeid(Screen)) {
    Screen& screen = static_cast<Screen&>(channel);
    writeEntries(screen, entries, PlainWriter<Screen>{screen, Screen::kColumns});
    return;
  }
  writeEntries(channel, entries, PlainWriter<OutputChannel>{channel, channel.lineWidth()});
}

void printQuotedItems(FileChannel& channel, std::initializer_list<PrintEntry> entries) {
  writeEntries(channel, entries, QuotedWriter{channel});
}

}  // namespace oac
