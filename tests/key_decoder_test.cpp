/*
 * Feeds terminal byte strings to the key decoder and compares the keys that come out, each key
 * being a string: a character, a control code, a zero byte with a scan code, or kUnmappable.
 * decodeKeys takes a whole input at once, while a KeyDecoder takes it in pieces through feed,
 * tells through pending that bytes are held back, and settles them on timeout. One table serves
 * both ways, so a row added to it is also tried with each possible cut. Further tests cover input
 * that must give no key, such as mouse reports, unknown sequences and broken UTF-8.
 */
#include "host/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::decodeKeys;
using host::KeyDecoder;
using host::kUnmappable;
using Keys = std::vector<std::string>;

using S = host::ScanCode;
using E = host::EditCode;

std::string key(S scanCode) { return host::scanKey(scanCode); }
// Named codes go through the host's own conversion and so follow the header; the int overload
// below builds its byte straight from the number.
std::string code(E c) { return host::codeKey(c); }
// A character of code page 437, or a control character the editor does not name.
std::string code(int c) { return std::string(1, static_cast<char>(c)); }

struct SequenceCase {
  // Ends at its first zero byte, so code 0 cannot be a row here and has a test of its own.
  const char* bytes;
  // A std::string and not a C string, because a scan key begins with a zero byte that would end it
  // at once.
  std::string key;
  const char* what;
};

// In xterm's modifier parameter, the number less 1 is a sum of Shift 1, Alt 2 and Ctrl 4. So 5 is
// Ctrl, 3 is Alt, and 7 is Ctrl with Alt, which counts as Ctrl. 2 is Shift, which leaves Up as it
// is but turns F1 into a key of its own. Some literals are split in two because a hex escape takes
// in every hex digit after it: an Esc followed directly by the letter a would be read as one
// number.
const SequenceCase kSequences[] = {
    // keys with a character
    {"a", "a", "letter"},
    {"Z", "Z", "capital"},
    {" ", " ", "blank"},
    {"\r", code(E::kEnter), "Enter"},
    {"\x7f", code(E::kBackspace), "Backspace as DEL"},
    {"\b", code(E::kBackspace), "Backspace as Ctrl-H"},
    {"\t", code(E::kTab), "Tab"},
    {"\x03", code(E::kBreak), "Ctrl-C"},
    {"\x01", code(1), "Ctrl-A"},
    {"\x12", code(E::kInsert), "Ctrl-R"},
    {"\n", code(E::kLineFeed), "Ctrl-J"},
    {"\x1a", code(26), "Ctrl-Z"},
    {"\x1c", code(E::kRight), "Ctrl-backslash"},
    {"\x1f", code(E::kDown), "Ctrl-underscore"},
    {"\x1b", code(E::kEscape), "Esc alone"},
    // cursor keys: xterm normal and application mode, rxvt, linux console
    {"\x1b[A", key(S::kUp), "Up"},
    {"\x1b[B", key(S::kDown), "Down"},
    {"\x1b[C", key(S::kRight), "Right"},
    {"\x1b[D", key(S::kLeft), "Left"},
    {"\x1bOA", key(S::kUp), "Up, application mode"},
    {"\x1bOB", key(S::kDown), "Down, application mode"},
    {"\x1bOC", key(S::kRight), "Right, application mode"},
    {"\x1bOD", key(S::kLeft), "Left, application mode"},
    {"\x1b[H", key(S::kHome), "Home, xterm"},
    {"\x1b[F", key(S::kEnd), "End, xterm"},
    {"\x1bOH", key(S::kHome), "Home, application mode"},
    {"\x1bOF", key(S::kEnd), "End, application mode"},
    {"\x1b[1~", key(S::kHome), "Home, linux console and tmux"},
    {"\x1b[4~", key(S::kEnd), "End, linux console and tmux"},
    {"\x1b[7~", key(S::kHome), "Home, rxvt"},
    {"\x1b[8~", key(S::kEnd), "End, rxvt"},
    {"\x1b[2~", key(S::kInsert), "Ins"},
    {"\x1b[3~", key(S::kDelete), "Del"},
    {"\x1b[5~", key(S::kPageUp), "PgUp"},
    {"\x1b[6~", key(S::kPageDown), "PgDn"},
    // Ctrl + keys: xterm's modifier parameter, rxvt's forms
    {"\x1b[1;5D", key(S::kCtrlLeft), "Ctrl+Left"},
    {"\x1b[1;5C", key(S::kCtrlRight), "Ctrl+Right"},
    {"\x1b[1;5F", key(S::kCtrlEnd), "Ctrl+End"},
    {"\x1b[1;5H", key(S::kCtrlHome), "Ctrl+Home"},
    {"\x1b[6;5~", key(S::kCtrlPageDown), "Ctrl+PgDn"},
    {"\x1b[5;5~", key(S::kCtrlPageUp), "Ctrl+PgUp"},
    {"\x1b[4;5~", key(S::kCtrlEnd), "Ctrl+End, tmux"},
    {"\x1b[1;5~", key(S::kCtrlHome), "Ctrl+Home, tmux"},
    {"\x1b[1;5A", key(S::kCtrlUp), "Ctrl+Up"},
    {"\x1b[1;5B", key(S::kCtrlDown), "Ctrl+Down"},
    {"\x1b[5D", key(S::kCtrlLeft), "Ctrl+Left, old xterm"},
    {"\x1bO5D", key(S::kCtrlLeft), "Ctrl+Left, SS3 with modifier"},
    {"\x1bOd", key(S::kCtrlLeft), "Ctrl+Left, rxvt"},
    {"\x1bOc", key(S::kCtrlRight), "Ctrl+Right, rxvt"},
    {"\x1b[8^", key(S::kCtrlEnd), "Ctrl+End, rxvt"},
    {"\x1b[7^", key(S::kCtrlHome), "Ctrl+Home, rxvt"},
    {"\x1b[6^", key(S::kCtrlPageDown), "Ctrl+PgDn, rxvt"},
    {"\x1b[1;2A", key(S::kUp), "Shift+Up is Up"},
    {"\x1b[a", key(S::kUp), "Shift+Up, rxvt"},
    {"\x1b[2$", key(S::kInsert), "Shift+Ins, rxvt"},
    {"\x1b[1;3D", key(S::kAltLeft), "Alt+Left"},
    {"\x1b\x1b[D", key(S::kAltLeft), "Alt+Left, rxvt"},
    {"\x1b[1;7D", key(S::kCtrlLeft), "Ctrl+Alt+Left counts as Ctrl"},
    // function keys
    {"\x1bOP", key(S::kF1), "F1"},
    {"\x1bOQ", key(S::kF2), "F2"},
    {"\x1bOR", key(S::kF3), "F3"},
    {"\x1bOS", key(S::kF4), "F4"},
    {"\x1b[11~", key(S::kF1), "F1, rxvt"},
    {"\x1b[12~", key(S::kF2), "F2, rxvt"},
    {"\x1b[13~", key(S::kF3), "F3, rxvt"},
    {"\x1b[14~", key(S::kF4), "F4, rxvt"},
    {"\x1b[15~", key(S::kF5), "F5"},
    {"\x1b[17~", key(S::kF6), "F6"},
    {"\x1b[18~", key(S::kF7), "F7"},
    {"\x1b[19~", key(S::kF8), "F8"},
    {"\x1b[20~", key(S::kF9), "F9"},
    {"\x1b[21~", key(S::kF10), "F10"},
    {"\x1b[23~", key(S::kF11), "F11"},
    {"\x1b[24~", key(S::kF12), "F12"},
    {"\x1b[[A", key(S::kF1), "F1, linux console"},
    {"\x1b[[B", key(S::kF2), "F2, linux console"},
    {"\x1b[[E", key(S::kF5), "F5, linux console"},
    {"\x1b[1;2P", key(S::kShiftF1), "Shift+F1"},
    {"\x1b[15;5~", key(S::kCtrlF5), "Ctrl+F5"},
    {"\x1b[Z", key(S::kBackTab), "Shift+Tab"},
    {"\x1b[25~", key(S::kShiftF1), "Shift+F1, linux console and rxvt"},
    {"\x1b[26~", key(host::scanCodeAfter(S::kShiftF1, 1)), "Shift+F2, linux console and rxvt"},
    {"\x1b[28~", key(host::scanCodeAfter(S::kShiftF1, 2)), "Shift+F3, linux console and rxvt"},
    {"\x1b[34~", key(host::scanCodeAfter(S::kShiftF1, 7)), "Shift+F8, linux console and rxvt"},
    // the keypad's 5 without Num Lock
    {"\x1b[E", key(S::kCenter), "keypad 5, xterm"},
    {"\x1bOE", key(S::kCenter), "keypad 5, application mode"},
    {"\x1b[G", key(S::kCenter), "keypad 5, linux console"},
    {"\x1b[1;5E", key(S::kCtrlCenter), "Ctrl + keypad 5"},
    // 8-bit CSI and SS3, as bytes of their own and as UTF-8 characters
    {"\x9b" "A", key(S::kUp), "Up, 8-bit CSI"},
    {"\xc2\x9b" "A", key(S::kUp), "Up, 8-bit CSI in UTF-8"},
    {"\x9b" "1;5D", key(S::kCtrlLeft), "Ctrl+Left, 8-bit CSI"},
    {"\x9b" "2~", key(S::kInsert), "Ins, 8-bit CSI"},
    {"\x8f" "P", key(S::kF1), "F1, 8-bit SS3"},
    {"\xc2\x8f" "P", key(S::kF1), "F1, 8-bit SS3 in UTF-8"},
    // Alt + a character: the PC's code 0 and scan code
    {"\x1bq", key(S::kAltQ), "Alt+Q"},
    {"\x1b" "a", key(S::kAltA), "Alt+A"},
    {"\x1bM", key(S::kAltM), "Alt+M, shifted"},
    {"\x1bl", key(S::kAltL), "Alt+L"},
    {"\x1bz", key(S::kAltZ), "Alt+Z"},
    {"\x1b" "1", key(S::kAlt1), "Alt+1"},
    {"\x1b" "0", key(S::kAlt0), "Alt+0"},
    {"\x1b=", key(S::kAltEquals), "Alt+="},
    {"\x1b\r", key(S::kAltEnter), "Alt+Enter"},
    {"\x1b\x7f", key(S::kAltBackspace), "Alt+Backspace"},
    {"\x1b[", key(S::kAltLeftBracket), "Alt+[ (nothing follows the bracket)"},
    {"\x1bO", key(S::kAltO), "Alt+O (nothing follows)"},
    // the keypad in application mode
    {"\x1bOM", code(E::kEnter), "keypad Enter"},
    {"\x1bOp", "0", "keypad 0"},
    {"\x1bOy", "9", "keypad 9"},
    {"\x1bOk", "+", "keypad +"},
    {"\x1bOn", ".", "keypad ."},
    // UTF-8 characters with a code page 437 code
    {"\xc3\xa9", code(0x82), "e acute"},
    {"\xc3\x87", code(0x80), "C cedilla"},
    {"\xc2\xbd", code(0xAB), "one half"},
    {"\xe2\x96\x91", code(0xB0), "light shade"},
    {"\xc3\xbf", code(0x98), "y diaeresis"},
    {"\xc2\xa0", code(0xFF), "no-break space"},
    // typed characters without one
    {"\xe2\x82\xac", kUnmappable, "euro sign"},
    {"\xf0\x9f\x98\x80", kUnmappable, "emoji"},
    {"\xe2\x99\xa5", kUnmappable, "heart: the glyph of Ctrl-C is no Ctrl-C"},
};

// A lone Esc, or Esc and a bracket, could still be the start of something longer. Those rows pass
// because decodeKeys takes the end of its input as the end of the wait.
TEST(KeyDecoder, EachSequenceGivesItsKey) {
  for (const SequenceCase& c : kSequences)
    EXPECT_EQ(decodeKeys(c.bytes), Keys{c.key}) << c.what;
}

// Built from a count and a character, since a plain literal would reach the decoder as an empty
// string.
TEST(KeyDecoder, NulIsCtrl2) { EXPECT_EQ(decodeKeys(std::string(1, '\0')), Keys{key(S::kCtrl2)}); }

TEST(KeyDecoder, EachSequenceSurvivesEverySplit) {
  for (const SequenceCase& c : kSequences) {
    const std::string bytes = c.bytes;
    // Both halves hold at least one byte, so one-byte rows are passed over. Esc [ A is cut twice,
    // after Esc and after the bracket.
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
      KeyDecoder decoder;
      Keys keys = decoder.feed(bytes.substr(0, cut));
      // The first half may be a key by itself, as Esc is, but it must be held back as long as more
      // bytes could change its meaning.
      EXPECT_TRUE(keys.empty()) << c.what << " cut at " << cut;
      EXPECT_TRUE(decoder.pending()) << c.what << " cut at " << cut;
      for (auto& k : decoder.feed(bytes.substr(cut))) keys.push_back(k);
      // Needed for rows that stay open at their end, such as Esc and a bracket for Alt+[. For a
      // row that is already complete it must add nothing, or the comparison below fails.
      for (auto& k : decoder.timeout()) keys.push_back(k);
      EXPECT_EQ(keys, Keys{c.key}) << c.what << " cut at " << cut;
    }
  }
}

TEST(KeyDecoder, KeysInARowComeOldestFirst) {
  // No timeout comes between the keys, so each sequence has to end by its own last byte and leave
  // the next byte to the following key.
  EXPECT_EQ(decodeKeys("ab\x1b[A\r\x1bOP\x7f"),
            (Keys{"a", "b", key(S::kUp), code(E::kEnter), key(S::kF1), code(E::kBackspace)}));
  EXPECT_EQ(decodeKeys("\xc3\xa9\x1b[1;5D" "x"), (Keys{code(0x82), key(S::kCtrlLeft), "x"}));
}

TEST(KeyDecoder, ALoneEscWaitsForTheDelay) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.feed("\x1b").empty());
  EXPECT_TRUE(decoder.pending());
  EXPECT_EQ(decoder.timeout(), Keys{code(E::kEscape)});
  EXPECT_FALSE(decoder.pending());
  // The Esc was handed over by the first timeout, and a second one must not repeat it.
  EXPECT_TRUE(decoder.timeout().empty());
}

TEST(KeyDecoder, EscBeforeAnotherEscOrAControlIsTheEscKey) {
  // Two Escs are two keys only when no cursor sequence follows: the table above has Esc Esc [ D as
  // Alt+Left.
  EXPECT_EQ(decodeKeys("\x1b\x1b"), (Keys{code(E::kEscape), code(E::kEscape)}));
  const std::string esc = code(E::kEscape);
  EXPECT_EQ(decodeKeys("\x1b\x1b\x1b"), (Keys{esc, esc, esc}));
  // Enter and DEL after Esc are Alt keys in the table above. Ctrl-C is not joined to the Esc in
  // that way, so the break key still gets through.
  EXPECT_EQ(decodeKeys("\x1b\x03"), (Keys{code(E::kEscape), code(E::kBreak)}));
  EXPECT_EQ(decodeKeys("\x1b\xc3\xa9"), (Keys{code(E::kEscape), code(0x82)}));
}

TEST(KeyDecoder, UnknownSequencesGiveNoKeyAndNoStrayCharacters) {
  // Some rows are well formed but name no key, and others stop before their final byte. The last
  // row's parameter has more digits than a 64-bit integer can hold, so it must not be taken for a
  // small number that belongs to a key.
  const char* const unknown[] = {
      "\x1b[99~",      "\x1b[200~",  "\x1b[I",
      "\x1b[?1;2c",    "\x1b[1;2;3A",    "\x1b[97;5u",      "\x1b[1:5A",  "\x1b[ q",
      "\x1b[[Z",       "\x1bOz",         "\x1b!",           "\x1b[1;5",   "\x1b[12345678",
      "\x1b[" "1111111111111111111111111111111111111111~",
  };
  // The message starts after the Esc, so that printing a failure does not send the sequence itself
  // to the terminal.
  for (const char* bytes : unknown) EXPECT_TRUE(decodeKeys(bytes).empty()) << &bytes[1];
}

// Mouse reports of every form: X10 (CSI M and three bytes), its UTF-8
// coordinates, SGR, urxvt's, and the X10 form after an 8-bit CSI.
const char* const kMouseReports[] = {
    "\x1b[M !!",          "\x1b[M#\x7f\x7f",  "\x1b[M \xc4\x80!", "\x1b[M \xc2\xa0\xc2\xa0",
    "\x1b[<0;10;5M",      "\x1b[<0;10;5m",    "\x1b[<64;200;50M",  "\x1b[32;10;5M",
    "\x9bM !!",           "\xc2\x9bM !!",
};

TEST(KeyDecoder, AMouseReportIsPassedOverWhole) {
  for (const char* report : kMouseReports) {
    // The added letter must be the one key that comes out. The bytes after CSI M are often
    // printable, as in a blank and two exclamation marks, and would show up as typed characters if
    // the report were taken to end at the M.
    EXPECT_EQ(decodeKeys(std::string(report) + "a"), Keys{"a"}) << &report[1];
    const std::string bytes = report;
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
      KeyDecoder decoder;
      Keys keys = decoder.feed(bytes.substr(0, cut));
      // No timeout is called between the halves, so the decoder has to remember how much of the
      // report is still to come. A key given too early by the first half would stay in keys and
      // fail the comparison.
      for (auto& k : decoder.feed(bytes.substr(cut) + "a")) keys.push_back(k);
      EXPECT_EQ(keys, Keys{"a"}) << &report[1] << " cut at " << cut;
    }
  }
  EXPECT_TRUE(decodeKeys("\x1b[M").empty());
  EXPECT_TRUE(decodeKeys("\x1b[M !").empty());  // cut short at the end
}

TEST(KeyDecoder, AnUnknownSequenceDoesNotSwallowTheNextKey) {
  EXPECT_EQ(decodeKeys("\x1b[99~a"), Keys{"a"});
  // The two paste markers are dropped as unknown sequences, and the text between them counts as
  // typed.
  EXPECT_EQ(decodeKeys("\x1b[200~x\x1b[201~"), Keys{"x"});  // a bracketed paste
  // A sequence broken off by a new one: the new one still counts.
  EXPECT_EQ(decodeKeys("\x1b[1;\x1b[A"), Keys{key(S::kUp)});
  // A control character inside a sequence ends it and is still a key, so Enter is not lost with
  // the broken part.
  EXPECT_EQ(decodeKeys("\x1b[12\r"), Keys{code(E::kEnter)});
}

TEST(KeyDecoder, BrokenUtf8GivesNoKey) {
  EXPECT_TRUE(decodeKeys("\x80").empty());
  EXPECT_TRUE(decodeKeys("\xff").empty());
  // C0 AF carries the bits of 0x2F. Such a longer form of a one-byte character is not valid UTF-8
  // and must not pass for a slash.
  EXPECT_TRUE(decodeKeys("\xc0\xaf").empty());          // overlong slash
  EXPECT_TRUE(decodeKeys("\xed\xa0\x80").empty());      // surrogate
  EXPECT_TRUE(decodeKeys("\xc3").empty());              // cut short at the end
  // The lead byte promises a second byte between 80 and BF. The letter is not one, so the lead
  // byte is dropped and the letter is read afresh.
  EXPECT_EQ(decodeKeys("\xc3" "a"), Keys{"a"});          // cut short by a new key
  EXPECT_EQ(decodeKeys("\xe2\x96" "\x1b[A"), Keys{key(S::kUp)});
}

TEST(KeyDecoder, AnUnfinishedUtf8CharacterWaitsForItsRest) {
  KeyDecoder decoder;
  // E2 96 91 gives 0x2000 + 0x580 + 0x11 = 0x2591, the light shade, which is B0 in code page 437.
  // Each call brings one byte, so the part read so far has to last from one feed to the next.
  EXPECT_TRUE(decoder.feed("\xe2").empty());
  EXPECT_TRUE(decoder.feed("\x96").empty());
  EXPECT_EQ(decoder.feed("\x91"), Keys{code(0xB0)});
}

}  // namespace
