// The numbers the program's keys reach it as: the PC's scan codes of the keys
// without a character, and the codes the line editor acts on. Every other test
// names them; these pin the numbers themselves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/key_codes.h"
#include "host/key_decoder.h"

namespace {

using S = host::ScanCode;
using E = host::EditCode;

// Ties the terminal's bytes, the enumerator and the plain number together, so a change to any one
// of them alone fails its row.
struct ScanNumber {
  const char* key;
  const char* bytes;  // what an xterm sends for it
  S code;
  int number;
};

const ScanNumber kScanNumbers[] = {
    {"cursor left", "\x1b[D", S::kLeft, 75},
    {"cursor right", "\x1b[C", S::kRight, 77},
    {"Ctrl + cursor right", "\x1b[1;5C", S::kCtrlRight, 116},
    {"Ctrl + cursor left", "\x1b[1;5D", S::kCtrlLeft, 115},
    {"Ctrl + PgDn", "\x1b[6;5~", S::kCtrlPageDown, 118},
    {"Ins", "\x1b[2~", S::kInsert, 82},
    {"Del", "\x1b[3~", S::kDelete, 83},
    {"End", "\x1b[F", S::kEnd, 79},
    {"Ctrl + End", "\x1b[1;5F", S::kCtrlEnd, 117},
    {"Home", "\x1b[H", S::kHome, 71},
    {"Ctrl + Home", "\x1b[1;5H", S::kCtrlHome, 119},
    {"cursor up", "\x1b[A", S::kUp, 72},
    {"cursor down", "\x1b[B", S::kDown, 80},
    {"Alt + Enter", "\x1b\r", S::kAltEnter, 28},
    {"F1", "\x1bOP", S::kF1, 59},
    {"F10", "\x1b[21~", S::kF10, 68},
    {"PgUp", "\x1b[5~", S::kPageUp, 73},
    {"PgDn", "\x1b[6~", S::kPageDown, 81},
};

TEST(KeyNumbers, KeysWithoutACharacterAreCode0AndThePcScanCode) {
  for (const ScanNumber& c : kScanNumbers) {
    // The braces make a string of exactly two characters, the first of them zero. The cast is
    // required because an int may not be narrowed to char inside braces.
    const std::string text{'\0', static_cast<char>(c.number)};
    EXPECT_EQ(host::scanKey(c.code), text) << c.key;
    // Cursor left, for example, must come out of the decoder as a zero byte and 75, the same text
    // that scanKey builds.
    EXPECT_EQ(host::decodeKeys(c.bytes), std::vector<std::string>{text}) << c.key;
  }
}

struct EditNumber {
  const char* key;
  E code;
  int number;
};

// These are the editor's codes, not the terminal's bytes. 127 means Del here, although the decoder
// turns a typed byte 127 into Backspace, code 8. Cursor left is 29 here but scan code 75 in the
// table above.
const EditNumber kEditNumbers[] = {
    {"Enter", E::kEnter, 13},
    {"Ctrl-C", E::kBreak, 3},
    {"Backspace", E::kBackspace, 8},
    {"Del", E::kDelete, 127},
    {"cursor left", E::kLeft, 29},
    {"cursor right", E::kRight, 28},
    {"End", E::kEnd, 14},
    {"Ctrl + End", E::kEraseToEnd, 5},
    {"Esc", E::kEscape, 27},
    {"Ins", E::kInsert, 18},
    {"Ctrl + right", E::kWordRight, 6},
    {"Ctrl + left", E::kWordLeft, 2},
    {"cursor up", E::kUp, 30},
    {"cursor down", E::kDown, 31},
    {"Home", E::kHome, 11},
    {"Ctrl + Home", E::kTop, 12},
    {"Ctrl-J", E::kLineFeed, 10},
    {"Tab", E::kTab, 9},
    {"Ctrl + PgDn", E::kCtrlPageDown, 1},
};

TEST(KeyNumbers, TheLineEditorsCodesAreTheirNumbers) {
  // The numbers are written out and not taken from the enumerators, because a comparison with the
  // enumerators would still hold after a renumbering.
  for (const EditNumber& c : kEditNumbers)
    EXPECT_EQ(host::codeKey(c.code), std::string(1, static_cast<char>(c.number))) << c.key;
}

}  // namespace
