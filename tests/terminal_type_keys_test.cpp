// Each terminal type's own key strings, as the machine's terminal database
// holds them, played to the decoder. Types the database lacks are left out;
// ncurses-term holds most of them.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/entry_keys.h"
#include "host/key_decoder.h"
#include "host/terminfo_keys.h"

namespace {

using host::KeyDecoder;
using Keys = std::vector<std::string>;
using S = host::ScanCode;

const char* const kTerminalTypes[] = {
    "xterm",          "xterm-256color",   "xterm-kitty",        "kitty",        "foot",
    "wezterm",        "ghostty",          "st-256color",        "alacritty",    "putty-256color",
    "gnome-256color", "konsole-256color", "konsole",            "vte-256color", "iterm2",
    "mintty",         "ms-terminal",      "rxvt-unicode-256color", "rxvt-unicode", "rxvt",
    "Eterm",          "screen",           "screen-256color",    "tmux-256color", "linux",
    "vt100",          "vt102",            "vt220",              "ansi",         "cygwin",
    "putty",          "cons25",
};

std::string key(S scanCode) { return host::scanKey(scanCode); }
S shiftF(int place) { return host::scanCodeAfter(S::kShiftF1, place); }

// The keys a user reaches for, by terminfo name, and what each must give.
const std::map<std::string, std::string> kExpected = {
    {"kcuu1", key(S::kUp)},         {"kcud1", key(S::kDown)},       {"kcub1", key(S::kLeft)},
    {"kcuf1", key(S::kRight)},      {"khome", key(S::kHome)},       {"kend", key(S::kEnd)},
    {"kich1", key(S::kInsert)},     {"kdch1", key(S::kDelete)},     {"kpp", key(S::kPageUp)},
    {"knp", key(S::kPageDown)},     {"kcbt", key(S::kBackTab)},     {"kbeg", key(S::kCenter)},
    {"kf1", key(S::kF1)},           {"kf2", key(S::kF2)},           {"kf3", key(S::kF3)},
    {"kf4", key(S::kF4)},           {"kf5", key(S::kF5)},           {"kf6", key(S::kF6)},
    {"kf7", key(S::kF7)},           {"kf8", key(S::kF8)},           {"kf9", key(S::kF9)},
    {"kf10", key(S::kF10)},         {"kf11", key(S::kF11)},         {"kf12", key(S::kF12)},
    {"kf13", key(shiftF(0))},       {"kf14", key(shiftF(1))},       {"kf15", key(shiftF(2))},
    {"kf16", key(shiftF(3))},       {"kf17", key(shiftF(4))},       {"kf18", key(shiftF(5))},
    {"kf19", key(shiftF(6))},       {"kf20", key(shiftF(7))},       {"kLFT5", key(S::kCtrlLeft)},
    {"kRIT5", key(S::kCtrlRight)},  {"kEND5", key(S::kCtrlEnd)},    {"kHOM5", key(S::kCtrlHome)},
    {"kNXT5", key(S::kCtrlPageDown)}, {"kel", key(S::kCtrlEnd)},
};

bool applicationKeypad(const std::string& bytes) {
  return bytes.size() == 3 && bytes.starts_with("\x1bO") &&
         std::string("jklmnopqrstuvwxyMX").find(bytes[2]) != std::string::npos;
}

std::string shown(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes)
    text += c == 0x1b ? std::string("\\E") : std::string(1, static_cast<char>(c));
  return text;
}

TEST(TerminalTypeKeys, EachTypesOwnKeyStringsGiveTheirKeys) {
  int typesPlayed = 0;
  for (const char* type : kTerminalTypes) {
    const auto strings = host::keyStringsOfType(type);
    if (!strings) continue;
    ++typesPlayed;
    KeyDecoder decoder(host::entryKeysOf(*strings));
    // A string that names of different meanings share is left to the test of
    // that rule.
    std::map<std::string, std::string> meaningOf;
    std::map<std::string, bool> shared;
    for (const auto& [name, bytes] : *strings) {
      const auto meaning = host::capabilityMeaning(name);
      if (!meaning.isKey) continue;
      const std::string text = meaning.text.value_or("(passed over)");
      if (meaningOf.count(bytes) && meaningOf[bytes] != text) shared[bytes] = true;
      meaningOf[bytes] = text;
    }
    for (const auto& [name, bytes] : *strings) {
      const auto meaning = host::capabilityMeaning(name);
      // Characters (kbs, kspd) and strings that do not begin with ESC are typed
      // as characters; they are the keyboard's, not the decoder's.
      if (!meaning.isKey || bytes.size() < 2 || bytes[0] != '\x1b' || shared.count(bytes)) continue;
      Keys keys = decoder.feed(bytes);
      for (auto& k : decoder.timeout()) keys.push_back(k);
      const std::string where = std::string(type) + " " + name + "=" + shown(bytes);
      if (applicationKeypad(bytes)) {
        ASSERT_EQ(keys.size(), 1u) << where;
        EXPECT_EQ(keys[0].size(), 1u) << where << ": the keypad's character";
        continue;
      }
      if (!meaning.text) {
        EXPECT_TRUE(keys.empty()) << where;
        continue;
      }
      ASSERT_EQ(keys.size(), 1u) << where;
      if (auto expected = kExpected.find(name); expected != kExpected.end()) {
        EXPECT_EQ(keys[0], expected->second) << where;
      } else if (meaning.text->size() == 1) {
        EXPECT_EQ(keys[0], *meaning.text)
            << where << ": a key with a character (Enter, the keypad's + - * /)";
      } else {
        // Every other key without a character: code 0 and a scan code, which
        // the line editor refuses with the beep.
        EXPECT_EQ(keys[0].size(), 2u) << where;
        EXPECT_EQ(keys[0][0], '\0') << where;
      }
    }
  }
  if (typesPlayed == 0)
    GTEST_SKIP() << "the terminal database holds none of the types (install ncurses-term)";
}

}  // namespace

namespace {

TEST(TerminalTypeKeys, TheExtendedNamesAreReadBesideTheStandardOnes) {
  const auto strings = host::keyStringsOfType("xterm-256color");
  if (!strings) GTEST_SKIP() << "the terminal database lacks xterm-256color";
  std::map<std::string, std::string> byName(strings->begin(), strings->end());
  EXPECT_EQ(byName["kcuu1"], "\x1bOA");  // standard
  EXPECT_EQ(byName["kf13"], "\x1b[1;2P");
  EXPECT_EQ(byName["kLFT5"], "\x1b[1;5D");  // extended
  EXPECT_EQ(byName.count("Ss"), 0u);        // no key
}

TEST(TerminalTypeKeys, ATypeTheDatabaseLacksHasNoKeyStrings) {
  EXPECT_EQ(host::keyStringsOfType("nosuch-terminal"), std::nullopt);
}

}  // namespace
