#pragma once
// What the key strings of a terminal's description stand for, by their
// terminfo names: the standard ones (kcuu1, kf13, kLFT) and the extended ones
// that ncurses' descriptions add (kLFT5, kpADD, kxIN). Pure: the strings
// themselves are read by the terminal (host/terminfo_keys.h).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/key_decoder.h"

namespace host {

// A key the PC keyboard lacks (Help, Undo, F13 and up) has the text of
// ScanCode::kOtherKey.
struct CapabilityMeaning {
  bool isKey = false;              // the capability is a key's string at all
  std::optional<DecodedKey> text;  // the key text; nothing: passed over
};
CapabilityMeaning capabilityMeaning(std::string_view name);

// A capability's name and its string, as the description holds them.
using NamedString = std::pair<std::string, std::string>;

// The key strings for the decoder. A string that two names share stands for
// the one with a PC key, or else the first.
std::vector<EntryKey> entryKeysOf(const std::vector<NamedString>& strings);

}  // namespace host
