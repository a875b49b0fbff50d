// The terminal's description read for the frame composer: each string with
// its padding done, the cursor address and the single moves with their
// parameters filled in when asked.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/terminal_internal.h"

// curses last, without its macros.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace host {
using namespace terminal_internal;

namespace {

// tputs hands each byte to a bare function: the string it goes to is set
// around the call.
thread_local std::string* paddedInto = nullptr;

int appendPadded(int byte) {
  paddedInto->push_back(static_cast<char>(byte));
  return byte;
}

// The string as the terminal must get it: a description's "$<5>" is padding,
// done by tputs, and never shown.
std::string padded(const char* text) {
  std::string bytes;
  if (text == nullptr) return bytes;
  if (std::string_view(text).find("$<") == std::string_view::npos) return text;
  paddedInto = &bytes;
  tputs(text, 1, appendPadded);
  paddedInto = nullptr;
  return bytes;
}

std::string stringOf(const char* name) { return padded(capability(name)); }

// A string with parameters, filled in once for each value and kept: the
// terminfo interpreter takes longer than the rest of a frame's making, and a
// frame moves the cursor to the same few places again and again.
class FilledStrings {
 public:
  // Kept for rows from 0 to rowCount - 1 and columns from 0 to columnCount - 1.
  FilledStrings(const char* text, int rowCount, int columnCount)
      : text_(text),
        rows_(rowCount),
        columns_(columnCount),
        kept_(static_cast<std::size_t>(rowCount * columnCount)) {}

  std::string at(int row, int column) {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return fill(row, column);
    Kept& kept = kept_[static_cast<std::size_t>(row * columns_ + column)];
    if (kept.size == kNotYet) {
      const std::string bytes = fill(row, column);
      if (bytes.size() > sizeof kept.bytes) {
        kept.size = kTooLong;
      } else {
        std::copy(bytes.begin(), bytes.end(), kept.bytes);
        kept.size = static_cast<std::uint8_t>(bytes.size());
      }
    }
    if (kept.size == kTooLong) return fill(row, column);
    return std::string(kept.bytes, kept.size);
  }

 private:
  static constexpr std::uint8_t kNotYet = 0xFF;
  static constexpr std::uint8_t kTooLong = 0xFE;
  struct Kept {
    std::uint8_t size = kNotYet;
    char bytes[15];
  };

  // One parameter is a column or a row alone.
  std::string fill(int row, int column) const {
    return padded(rows_ == 1 ? tiparm(text_, column) : tiparm(text_, row, column));
  }

  const char* text_;
  int rows_;
  int columns_;
  std::vector<Kept> kept_;
};

bool flagOf(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

// A move along one line, kept for the places 0 to count - 1; none where the
// terminal lacks it.
std::function<std::string(int)> singleMove(const char* name, int count) {
  const char* text = capability(name);
  if (text == nullptr) return {};
  auto filled = std::make_shared<FilledStrings>(text, 1, count);
  return [filled](int to) { return filled->at(0, to); };
}

}  // namespace

FrameStrings terminal_internal::frameStringsOfTerminal() {
  FrameStrings strings;
  auto address = std::make_shared<FilledStrings>(capability("cup"), kScreenRows, kScreenColumns);
  strings.moveTo = [address](int row, int column) { return address->at(row, column); };
  strings.toColumn = singleMove("hpa", kScreenColumns);
  strings.toRow = singleMove("vpa", kScreenRows);
  strings.clearScreen = stringOf("clear");
  strings.clearLineEnd = stringOf("el");
  strings.clearScreenEnd = stringOf("ed");
  strings.carriageReturn = stringOf("cr");
  strings.cursorLeft = stringOf("cub1");
  strings.insertCharacter = stringOf("ich1");
  if (const char* insert = capability("ich"); strings.insertCharacter.empty() && insert)
    strings.insertCharacter = padded(tiparm(insert, 1));
  strings.autoMarginsOff = stringOf("rmam");
  strings.autoMarginsOn = stringOf("smam");
  strings.hideCursor = stringOf("civis");
  strings.normalCursor = stringOf("cnorm");
  strings.veryVisibleCursor = stringOf("cvvis");
  strings.autoMargins = flagOf("am");
  strings.lateWrap = flagOf("xenl");
  return strings;
}

}  // namespace host
