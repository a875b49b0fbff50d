#include "host/entry_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/key_decoder.h"

namespace {

using host::EntryKey;
using host::KeyDecoder;
using Keys = std::vector<std::string>;
using S = host::ScanCode;

std::string key(S scanCode) { return host::scanKey(scanCode); }

Keys decodeWith(const std::vector<EntryKey>& entryKeys, const std::string& bytes) {
  KeyDecoder decoder(entryKeys);
  Keys keys = decoder.feed(bytes);
  for (auto& k : decoder.timeout()) keys.push_back(k);
  return keys;
}

struct MeaningCase {
  const char* name;
  std::string text;
};

const MeaningCase kMeanings[] = {
    {"kcuu1", key(S::kUp)},
    {"kcub1", key(S::kLeft)},
    {"kich1", key(S::kInsert)},
    {"kdch1", key(S::kDelete)},
    {"kll", key(S::kEnd)},
    {"kbeg", key(S::kCenter)},
    {"kb2", key(S::kCenter)},
    {"ka1", key(S::kHome)},
    {"kc3", key(S::kPageDown)},
    {"kf0", key(S::kF10)},
    {"kf1", key(S::kF1)},
    {"kf12", key(S::kF12)},
    {"kf13", key(S::kShiftF1)},
    {"kf20", key(host::scanCodeAfter(S::kShiftF1, 7))},
    {"kf24", key(S::kShiftF12)},
    {"kf25", key(S::kCtrlF1)},
    {"kf37", key(S::kCtrlF1)},
    {"kf49", key(S::kAltF1)},
    {"kf63", key(host::scanCodeAfter(S::kAltF1, 2))},
    {"kri", key(S::kUp)},
    {"kLFT", key(S::kLeft)},
    {"kUP", key(S::kUp)},
    {"kLFT5", key(S::kCtrlLeft)},
    {"kRIT5", key(S::kCtrlRight)},
    {"kHOM5", key(S::kCtrlHome)},
    {"kEND5", key(S::kCtrlEnd)},
    {"kNXT5", key(S::kCtrlPageDown)},
    {"kDC5", key(S::kCtrlDelete)},
    {"kLFT3", key(S::kAltLeft)},
    {"kUP7", key(S::kCtrlUp)},
    {"kel", key(S::kCtrlEnd)},
    {"ked", key(S::kCtrlEnd)},
    {"kent", "\r"},
    {"kpADD", "+"},
    {"kp7", "7"},
    // keys the PC keyboard lacks
    {"khlp", key(S::kOtherKey)},
    {"kund", key(S::kOtherKey)},
    {"kf64", key(S::kOtherKey)},
    {"kcbt2", key(S::kOtherKey)},
    {"kFND5", key(S::kOtherKey)},
};

TEST(CapabilityMeaning, EachKeyNameGivesItsKey) {
  for (const MeaningCase& c : kMeanings) {
    const host::CapabilityMeaning meaning = host::capabilityMeaning(c.name);
    EXPECT_TRUE(meaning.isKey) << c.name;
    EXPECT_EQ(meaning.text, c.text) << c.name;
  }
}

TEST(CapabilityMeaning, NamesThatAreNoKeys) {
  // The mouse's string only begins a report; Ss and Cs are no keys at all.
  for (const char* name : {"kmous", "Ss", "Cs", "smkx", "cup"})
    EXPECT_FALSE(host::capabilityMeaning(name).isKey) << name;
  // Focus reports are passed over.
  for (const char* name : {"kxIN", "kxOUT"}) {
    EXPECT_TRUE(host::capabilityMeaning(name).isKey) << name;
    EXPECT_EQ(host::capabilityMeaning(name).text, std::nullopt) << name;
  }
}

TEST(EntryKeys, AStringOfTwoNamesIsThePcKeyOrElseTheFirst) {
  // st: Shift+Del is both "delete line" and Shift+Del.
  auto keys = host::entryKeysOf({{"kdl1", "\x1b[3;2~"}, {"kDC", "\x1b[3;2~"}});
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].key, key(S::kDelete));
  // cons25: CSI Z is both Shift+Tab and F14.
  keys = host::entryKeysOf({{"kcbt", "\x1b[Z"}, {"kf14", "\x1b[Z"}});
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].key, key(S::kBackTab));
  EXPECT_TRUE(host::entryKeysOf({{"kmous", "\x1b[M"}, {"Ss", "\x1b[%p1%d q"}}).empty());
}

TEST(EntryKeyDecoding, TheDescriptionsStringWinsOverTheDecodersOwnForm) {
  const std::vector<EntryKey> ansi = {{"\x1b[L", key(S::kInsert)}};
  EXPECT_EQ(decodeWith(ansi, "\x1b[L"), Keys{key(S::kInsert)});
  EXPECT_EQ(decodeWith(ansi, "\x9bL"), Keys{key(S::kInsert)});  // after an 8-bit CSI
  EXPECT_EQ(decodeWith(ansi, "\x1b[A"), Keys{key(S::kUp)});  // the decoder's own forms still count
  EXPECT_TRUE(host::decodeKeys("\x1b[L").empty());               // under another terminal: no key
  // cons25: CSI M is F1, not the start of a mouse report.
  EXPECT_EQ(decodeWith({{"\x1b[M", key(S::kF1)}}, "\x1b[Mab"), (Keys{key(S::kF1), "a", "b"}));
  // The Linux console's Shift+Tab.
  EXPECT_EQ(decodeWith({{"\x1b\t", key(S::kBackTab)}}, "\x1b\t"), Keys{key(S::kBackTab)});
  // An 8-bit string in the description matches its 7-bit form too.
  EXPECT_EQ(decodeWith({{"\x9b" "L", key(S::kInsert)}}, "\x1b[L"), Keys{key(S::kInsert)});
}

TEST(EntryKeyDecoding, AStringCutShortWaitsForItsRest) {
  const std::vector<EntryKey> cons25 = {{"\x1b[M", key(S::kF1)}, {"\x1b[[", key(S::kCtrlF12)}};
  const std::string bytes = "\x1b[M";
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    KeyDecoder decoder(cons25);
    EXPECT_TRUE(decoder.feed(bytes.substr(0, cut)).empty()) << cut;
    EXPECT_TRUE(decoder.pending()) << cut;
    EXPECT_EQ(decoder.feed(bytes.substr(cut)), Keys{key(S::kF1)}) << cut;
  }
  // A string that another one continues: the longer one once it has come, the
  // shorter one at the delay.
  const std::vector<EntryKey> nested = {{"\x1b[1", key(S::kF1)}, {"\x1b[11~", key(S::kF2)}};
  EXPECT_EQ(decodeWith(nested, "\x1b[11~"), Keys{key(S::kF2)});
  EXPECT_EQ(decodeWith(nested, "\x1b[1"), Keys{key(S::kF1)});
}

TEST(EntryKeyDecoding, WhatTheDescriptionCannotChange) {
  // A VT220's Select sends what the decoder knows as End, and stays End; a
  // string of a key the PC lacks that the decoder does not know gives a key.
  const std::vector<EntryKey> vt220 = {{"\x1b[4~", key(S::kOtherKey)},
                                       {"\x1b[99~", key(S::kOtherKey)}};
  EXPECT_EQ(decodeWith(vt220, "\x1b[4~"), Keys{key(S::kEnd)});
  EXPECT_EQ(decodeWith(vt220, "\x1b[99~"), Keys{key(S::kOtherKey)});
  // The keypad's application forms stay its characters (a VT100 calls them F5 and up).
  EXPECT_EQ(decodeWith({{"\x1bOt", key(S::kF5)}}, "\x1bOt"), Keys{"4"});
  // A single byte is a character; a string without ESC in front is not held.
  EXPECT_EQ(decodeWith({{"\x7f", key(S::kDelete)}}, "\x7f"), Keys{"\b"});
  EXPECT_EQ(decodeWith({{"\x01@\r", key(S::kF1)}}, "\x01@\r"), (Keys{"\x01", "@", "\r"}));
  // A passed-over string gives no key, and the next key still counts.
  EXPECT_EQ(decodeWith({{"\x1b[I", std::nullopt}}, "\x1b[Ix"), Keys{"x"});
}

}  // namespace
