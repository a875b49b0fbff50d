#include "host/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::decodeKeys;
using host::KeyDecoder;
using host::kUnmappable;
using Keys = std::vector<std::string>;

std::string key(int scanCode) { return host::scanKey(scanCode); }
std::string code(int c) { return std::string(1, static_cast<char>(c)); }

struct SequenceCase {
  const char* bytes;
  std::string key;
  const char* what;
};

const SequenceCase kSequences[] = {
    // keys with a character
    {"a", "a", "letter"},
    {"Z", "Z", "capital"},
    {" ", " ", "blank"},
    {"\r", code(13), "Enter"},
    {"\x7f", code(8), "Backspace as DEL"},
    {"\b", code(8), "Backspace as Ctrl-H"},
    {"\t", code(9), "Tab"},
    {"\x03", code(3), "Ctrl-C"},
    {"\x01", code(1), "Ctrl-A"},
    {"\x12", code(18), "Ctrl-R"},
    {"\n", code(10), "Ctrl-J"},
    {"\x1a", code(26), "Ctrl-Z"},
    {"\x1c", code(28), "Ctrl-backslash"},
    {"\x1f", code(31), "Ctrl-underscore"},
    {"\x1b", code(27), "Esc alone"},
    // cursor keys: xterm normal and application mode, rxvt, linux console
    {"\x1b[A", key(72), "Up"},
    {"\x1b[B", key(80), "Down"},
    {"\x1b[C", key(77), "Right"},
    {"\x1b[D", key(75), "Left"},
    {"\x1bOA", key(72), "Up, application mode"},
    {"\x1bOB", key(80), "Down, application mode"},
    {"\x1bOC", key(77), "Right, application mode"},
    {"\x1bOD", key(75), "Left, application mode"},
    {"\x1b[H", key(71), "Home, xterm"},
    {"\x1b[F", key(79), "End, xterm"},
    {"\x1bOH", key(71), "Home, application mode"},
    {"\x1bOF", key(79), "End, application mode"},
    {"\x1b[1~", key(71), "Home, linux console and tmux"},
    {"\x1b[4~", key(79), "End, linux console and tmux"},
    {"\x1b[7~", key(71), "Home, rxvt"},
    {"\x1b[8~", key(79), "End, rxvt"},
    {"\x1b[2~", key(82), "Ins"},
    {"\x1b[3~", key(83), "Del"},
    {"\x1b[5~", key(73), "PgUp"},
    {"\x1b[6~", key(81), "PgDn"},
    // Ctrl + keys: xterm's modifier parameter, rxvt's forms
    {"\x1b[1;5D", key(115), "Ctrl+Left"},
    {"\x1b[1;5C", key(116), "Ctrl+Right"},
    {"\x1b[1;5F", key(117), "Ctrl+End"},
    {"\x1b[1;5H", key(119), "Ctrl+Home"},
    {"\x1b[6;5~", key(118), "Ctrl+PgDn"},
    {"\x1b[5;5~", key(132), "Ctrl+PgUp"},
    {"\x1b[4;5~", key(117), "Ctrl+End, tmux"},
    {"\x1b[1;5~", key(119), "Ctrl+Home, tmux"},
    {"\x1b[1;5A", key(141), "Ctrl+Up"},
    {"\x1b[1;5B", key(145), "Ctrl+Down"},
    {"\x1b[5D", key(115), "Ctrl+Left, old xterm"},
    {"\x1bO5D", key(115), "Ctrl+Left, SS3 with modifier"},
    {"\x1bOd", key(115), "Ctrl+Left, rxvt"},
    {"\x1bOc", key(116), "Ctrl+Right, rxvt"},
    {"\x1b[8^", key(117), "Ctrl+End, rxvt"},
    {"\x1b[7^", key(119), "Ctrl+Home, rxvt"},
    {"\x1b[6^", key(118), "Ctrl+PgDn, rxvt"},
    {"\x1b[1;2A", key(72), "Shift+Up is Up"},
    {"\x1b[a", key(72), "Shift+Up, rxvt"},
    {"\x1b[2$", key(82), "Shift+Ins, rxvt"},
    {"\x1b[1;3D", key(155), "Alt+Left"},
    {"\x1b\x1b[D", key(155), "Alt+Left, rxvt"},
    {"\x1b[1;7D", key(115), "Ctrl+Alt+Left counts as Ctrl"},
    // function keys
    {"\x1bOP", key(59), "F1"},
    {"\x1bOQ", key(60), "F2"},
    {"\x1bOR", key(61), "F3"},
    {"\x1bOS", key(62), "F4"},
    {"\x1b[11~", key(59), "F1, rxvt"},
    {"\x1b[12~", key(60), "F2, rxvt"},
    {"\x1b[13~", key(61), "F3, rxvt"},
    {"\x1b[14~", key(62), "F4, rxvt"},
    {"\x1b[15~", key(63), "F5"},
    {"\x1b[17~", key(64), "F6"},
    {"\x1b[18~", key(65), "F7"},
    {"\x1b[19~", key(66), "F8"},
    {"\x1b[20~", key(67), "F9"},
    {"\x1b[21~", key(68), "F10"},
    {"\x1b[23~", key(133), "F11"},
    {"\x1b[24~", key(134), "F12"},
    {"\x1b[[A", key(59), "F1, linux console"},
    {"\x1b[[B", key(60), "F2, linux console"},
    {"\x1b[[E", key(63), "F5, linux console"},
    {"\x1b[1;2P", key(84), "Shift+F1"},
    {"\x1b[15;5~", key(98), "Ctrl+F5"},
    {"\x1b[Z", key(15), "Shift+Tab"},
    // Alt + a character: the PC's code 0 and scan code
    {"\x1bq", key(16), "Alt+Q"},
    {"\x1b" "a", key(30), "Alt+A"},
    {"\x1bM", key(50), "Alt+M, shifted"},
    {"\x1bl", key(38), "Alt+L"},
    {"\x1bz", key(44), "Alt+Z"},
    {"\x1b" "1", key(120), "Alt+1"},
    {"\x1b" "0", key(129), "Alt+0"},
    {"\x1b=", key(131), "Alt+="},
    {"\x1b\r", key(28), "Alt+Enter"},
    {"\x1b\x7f", key(14), "Alt+Backspace"},
    {"\x1b[", key(26), "Alt+[ (nothing follows the bracket)"},
    {"\x1bO", key(24), "Alt+O (nothing follows)"},
    // the keypad in application mode
    {"\x1bOM", code(13), "keypad Enter"},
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

TEST(KeyDecoder, EachSequenceGivesItsKey) {
  for (const SequenceCase& c : kSequences)
    EXPECT_EQ(decodeKeys(c.bytes), Keys{c.key}) << c.what;
}

TEST(KeyDecoder, NulIsCtrl2) { EXPECT_EQ(decodeKeys(std::string(1, '\0')), Keys{key(3)}); }

TEST(KeyDecoder, EachSequenceSurvivesEverySplit) {
  for (const SequenceCase& c : kSequences) {
    const std::string bytes = c.bytes;
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
      KeyDecoder decoder;
      Keys keys = decoder.feed(bytes.substr(0, cut));
      EXPECT_TRUE(keys.empty()) << c.what << " cut at " << cut;
      EXPECT_TRUE(decoder.pending()) << c.what << " cut at " << cut;
      for (auto& k : decoder.feed(bytes.substr(cut))) keys.push_back(k);
      for (auto& k : decoder.timeout()) keys.push_back(k);
      EXPECT_EQ(keys, Keys{c.key}) << c.what << " cut at " << cut;
    }
  }
}

TEST(KeyDecoder, KeysInARowComeOldestFirst) {
  EXPECT_EQ(decodeKeys("ab\x1b[A\r\x1bOP\x7f"),
            (Keys{"a", "b", key(72), code(13), key(59), code(8)}));
  EXPECT_EQ(decodeKeys("\xc3\xa9\x1b[1;5D" "x"), (Keys{code(0x82), key(115), "x"}));
}

TEST(KeyDecoder, ALoneEscWaitsForTheDelay) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.feed("\x1b").empty());
  EXPECT_TRUE(decoder.pending());
  EXPECT_EQ(decoder.timeout(), Keys{code(27)});
  EXPECT_FALSE(decoder.pending());
  EXPECT_TRUE(decoder.timeout().empty());
}

TEST(KeyDecoder, EscBeforeAnotherEscOrAControlIsTheEscKey) {
  EXPECT_EQ(decodeKeys("\x1b\x1b"), (Keys{code(27), code(27)}));
  EXPECT_EQ(decodeKeys("\x1b\x1b\x1b"), (Keys{code(27), code(27), code(27)}));
  EXPECT_EQ(decodeKeys("\x1b\x03"), (Keys{code(27), code(3)}));
  EXPECT_EQ(decodeKeys("\x1b\xc3\xa9"), (Keys{code(27), code(0x82)}));
}

TEST(KeyDecoder, UnknownSequencesGiveNoKeyAndNoStrayCharacters) {
  const char* const unknown[] = {
      "\x1b[99~",      "\x1b[E",         "\x1bOE",          "\x1b[200~",  "\x1b[I",
      "\x1b[?1;2c",    "\x1b[1;2;3A",    "\x1b[97;5u",      "\x1b[1:5A",  "\x1b[ q",
      "\x1b[[Z",       "\x1bOz",         "\x1b!",           "\x1b[1;5",   "\x1b[12345678",
      "\x1b[" "1111111111111111111111111111111111111111~",
  };
  for (const char* bytes : unknown) EXPECT_TRUE(decodeKeys(bytes).empty()) << &bytes[1];
}

TEST(KeyDecoder, AnUnknownSequenceDoesNotSwallowTheNextKey) {
  EXPECT_EQ(decodeKeys("\x1b[99~a"), Keys{"a"});
  EXPECT_EQ(decodeKeys("\x1b[200~x\x1b[201~"), Keys{"x"});  // a bracketed paste
  // A sequence broken off by a new one: the new one still counts.
  EXPECT_EQ(decodeKeys("\x1b[1;\x1b[A"), Keys{key(72)});
  EXPECT_EQ(decodeKeys("\x1b[12\r"), Keys{code(13)});
}

TEST(KeyDecoder, BrokenUtf8GivesNoKey) {
  EXPECT_TRUE(decodeKeys("\x80").empty());
  EXPECT_TRUE(decodeKeys("\xff").empty());
  EXPECT_TRUE(decodeKeys("\xc0\xaf").empty());          // overlong slash
  EXPECT_TRUE(decodeKeys("\xed\xa0\x80").empty());      // surrogate
  EXPECT_TRUE(decodeKeys("\xc3").empty());              // cut short at the end
  EXPECT_EQ(decodeKeys("\xc3" "a"), Keys{"a"});          // cut short by a new key
  EXPECT_EQ(decodeKeys("\xe2\x96" "\x1b[A"), Keys{key(72)});
}

TEST(KeyDecoder, AnUnfinishedUtf8CharacterWaitsForItsRest) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.feed("\xe2").empty());
  EXPECT_TRUE(decoder.feed("\x96").empty());
  EXPECT_EQ(decoder.feed("\x91"), Keys{code(0xB0)});
}

}  // namespace
