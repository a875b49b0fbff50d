// The terminal's description read for the frame composer: each string with
// its padding done, the cursor address and the single moves with their
// parameters filled in when asked.

#include <string>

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

bool flagOf(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

}  // namespace

FrameStrings terminal_internal::frameStringsOfTerminal() {
  FrameStrings strings;
  const char* address = capability("cup");
  strings.moveTo = [address](int row, int column) {
    return padded(tiparm(address, row, column));
  };
  if (const char* column = capability("hpa"))
    strings.toColumn = [column](int to) { return padded(tiparm(column, to)); };
  if (const char* row = capability("vpa"))
    strings.toRow = [row](int to) { return padded(tiparm(row, to)); };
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
