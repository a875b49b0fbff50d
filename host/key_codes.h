#pragma once
// The numbers of the keys, named once. A key without a character reaches the
// program as code 0 followed by its PC scan code; every other key is one
// character code, and the line editor acts on some of those codes.

#include <cstdint>
#include <string>

namespace host {

// The PC scan codes of the keys that have no character.
enum class ScanCode : std::uint8_t {
  kOtherKey = 0,  // a key of the terminal that the PC keyboard lacks (Help, Undo, F13 and up)
  kCtrl2 = 3,  // Ctrl-@: the NUL byte
  kAltBackspace = 14,
  kBackTab = 15,
  kAltQ = 16,  // the top row of letters, Q to P, from here
  kAltO = 24,
  kAltLeftBracket = 26,
  kAltRightBracket = 27,
  kAltEnter = 28,
  kAltA = 30,  // the middle row, A to L
  kAltL = 38,
  kAltSemicolon = 39,
  kAltQuote = 40,
  kAltBackquote = 41,
  kAltBackslash = 43,
  kAltZ = 44,  // the bottom row, Z to M
  kAltX = 45,
  kAltM = 50,
  kAltComma = 51,
  kAltPeriod = 52,
  kAltSlash = 53,
  kF1 = 59,  // F1 to F10 follow one another; so do the Shift, Ctrl and Alt forms
  kF2 = 60,
  kF3 = 61,
  kF4 = 62,
  kF5 = 63,
  kF6 = 64,
  kF7 = 65,
  kF8 = 66,
  kF9 = 67,
  kF10 = 68,
  kHome = 71,
  kUp = 72,
  kPageUp = 73,
  kLeft = 75,
  kCenter = 76,  // the keypad's 5 without Num Lock, the Begin key
  kRight = 77,
  kEnd = 79,
  kDown = 80,
  kPageDown = 81,
  kInsert = 82,
  kDelete = 83,
  kShiftF1 = 84,
  kCtrlF1 = 94,
  kCtrlF5 = 98,
  kAltF1 = 104,
  kCtrlLeft = 115,
  kCtrlRight = 116,
  kCtrlEnd = 117,
  kCtrlPageDown = 118,
  kCtrlHome = 119,
  kAlt1 = 120,  // Alt-1 to Alt-9 follow one another
  kAlt0 = 129,
  kAltMinus = 130,
  kAltEquals = 131,
  kCtrlPageUp = 132,
  kF11 = 133,
  kF12 = 134,
  kShiftF11 = 135,
  kShiftF12 = 136,
  kCtrlF11 = 137,
  kCtrlF12 = 138,
  kAltF11 = 139,
  kAltF12 = 140,
  kCtrlUp = 141,
  kCtrlCenter = 143,
  kCtrlDown = 145,
  kCtrlInsert = 146,
  kCtrlDelete = 147,
  kAltHome = 151,
  kAltUp = 152,
  kAltPageUp = 153,
  kAltLeft = 155,
  kAltRight = 157,
  kAltEnd = 159,
  kAltDown = 160,
  kAltPageDown = 161,
  kAltInsert = 162,
  kAltDelete = 163,
  kAltTab = 165,
};

// The scan code a given number of places after another (F3 is two after F1).
constexpr ScanCode scanCodeAfter(ScanCode first, int places) {
  return static_cast<ScanCode>(static_cast<int>(first) + places);
}

// The character codes the line editor acts on. A key without a character is
// first turned into one of these (cursor left acts as code 29).
enum class EditCode : std::uint8_t {
  kCtrlPageDown = 1,  // typed into the line like any character
  kWordLeft = 2,
  kBreak = 3,         // Ctrl-C
  kEraseToEnd = 5,    // Ctrl-E, Ctrl + End
  kWordRight = 6,
  kBackspace = 8,
  kTab = 9,
  kLineFeed = 10,     // Ctrl-J
  kHome = 11,
  kTop = 12,          // Ctrl + Home
  kEnter = 13,
  kEnd = 14,          // Ctrl-N, End
  kInsert = 18,       // Ctrl-R, Ins
  kEscape = 27,       // erases the whole line
  kRight = 28,
  kLeft = 29,
  kUp = 30,
  kDown = 31,
  kDelete = 127,
};

// The key text of a key without a character: code 0, then the scan code.
inline std::string scanKey(ScanCode code) {
  return std::string{'\0', static_cast<char>(code)};
}

// The key text of a key with a character code.
inline std::string codeKey(EditCode code) { return std::string(1, static_cast<char>(code)); }

}  // namespace host
