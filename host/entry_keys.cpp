#include "host/entry_keys.h"

#include <algorithm>
#include <charconv>

namespace host {
namespace {

using N = NamedKey;

CapabilityMeaning key(DecodedKey text) { return {true, std::move(text)}; }
CapabilityMeaning named(N name, int modifiers = 0) { return key(namedKeyText(name, modifiers)); }
CapabilityMeaning otherKey() { return key(scanKey(ScanCode::kOtherKey)); }
bool isOtherKey(const std::optional<DecodedKey>& text) {
  return text == scanKey(ScanCode::kOtherKey);
}

struct NameKey {
  std::string_view name;
  N key;
  int modifiers;
};

// The standard names of the keys the PC has, and the shifted ones.
constexpr NameKey kStandardKeys[] = {
    {"kcuu1", N::Up, 0},
    {"kcud1", N::Down, 0},
    {"kcub1", N::Left, 0},
    {"kcuf1", N::Right, 0},
    {"khome", N::Home, 0},
    {"kend", N::End, 0},
    {"kll", N::End, 0},
    {"kpp", N::PageUp, 0},
    {"knp", N::PageDown, 0},
    {"kich1", N::Insert, 0},
    {"kdch1", N::Delete, 0},
    {"kbeg", N::Center, 0},
    {"kcbt", N::BackTab, 0},
    {"ka1", N::Home, 0},
    {"ka3", N::PageUp, 0},
    {"kb2", N::Center, 0},
    {"kc1", N::End, 0},
    {"kc3", N::PageDown, 0},
    {"kf0", N::F10, 0},
    {"kri", N::Up, kShiftBit},
    {"kind", N::Down, kShiftBit},
    {"kLFT", N::Left, kShiftBit},
    {"kRIT", N::Right, kShiftBit},
    {"kHOM", N::Home, kShiftBit},
    {"kEND", N::End, kShiftBit},
    {"kIC", N::Insert, kShiftBit},
    {"kDC", N::Delete, kShiftBit},
    {"kPRV", N::PageUp, kShiftBit},
    {"kNXT", N::PageDown, kShiftBit},
    {"kBEG", N::Center, kShiftBit},
    // Clear to the end of the line, or of the screen: the editor's erase to the end.
    {"kel", N::End, kCtrlBit},
    {"ked", N::End, kCtrlBit},
    // The extended names of the keypad's middle row and column.
    {"ka2", N::Up, 0},
    {"kb1", N::Left, 0},
    {"kb3", N::Right, 0},
    {"kc2", N::Down, 0},
    {"kp5", N::Center, 0},
};

// The extended names of modified keys: a stem and the modifier's number,
// xterm's parameter (2 Shift, 3 Alt, 5 Ctrl and their sums, plus 1).
constexpr NameKey kModifiedStems[] = {
    {"kUP", N::Up, 0},     {"kDN", N::Down, 0},     {"kLFT", N::Left, 0},    {"kRIT", N::Right, 0},
    {"kHOM", N::Home, 0},  {"kEND", N::End, 0},     {"kIC", N::Insert, 0},   {"kDC", N::Delete, 0},
    {"kPRV", N::PageUp, 0}, {"kNXT", N::PageDown, 0}, {"kBEG", N::Center, 0},
};

// The keypad's keys that have a character.
constexpr std::pair<std::string_view, char> kKeypadCharacters[] = {
    {"kpADD", '+'}, {"kpSUB", '-'}, {"kpMUL", '*'}, {"kpDIV", '/'},
    {"kpDOT", '.'}, {"kpCMA", ','}, {"kpZRO", '0'}, {"kent", '\r'}, {"kbs", '\b'},
};

// F1 to F12, then each again with Shift, Ctrl, Ctrl+Shift, Alt and Alt+Shift:
// kf13 is Shift+F1, kf25 Ctrl+F1, kf49 Alt+F1.
std::optional<CapabilityMeaning> functionKey(std::string_view name) {
  if (!name.starts_with("kf") || name.size() < 3) return std::nullopt;
  int number = 0;
  const auto digits = name.substr(2);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size() || number < 1)
    return std::nullopt;
  if (number > 63) return otherKey();
  static constexpr int kGroupModifiers[] = {0, kShiftBit, kCtrlBit, kCtrlBit | kShiftBit, kAltBit,
                                            kAltBit | kShiftBit};
  const int place = (number - 1) % 12;
  return named(static_cast<N>(static_cast<int>(N::F1) + place), kGroupModifiers[(number - 1) / 12]);
}

std::optional<CapabilityMeaning> modifiedKey(std::string_view name) {
  for (const NameKey& stem : kModifiedStems) {
    if (!name.starts_with(stem.name)) continue;
    const std::string_view rest = name.substr(stem.name.size());
    if (rest.empty() && (stem.key == N::Up || stem.key == N::Down))
      return named(stem.key, kShiftBit);
    if (rest.size() == 1 && rest[0] >= '2' && rest[0] <= '8') return named(stem.key, rest[0] - '1');
  }
  return std::nullopt;
}

}  // namespace

CapabilityMeaning capabilityMeaning(std::string_view name) {
  if (!name.starts_with("k")) return {};
  // The mouse's string only begins a report, which the decoder passes over.
  if (name == "kmous") return {};
  // Focus reports, not keys.
  if (name == "kxIN" || name == "kxOUT") return {true, std::nullopt};
  for (const NameKey& entry : kStandardKeys)
    if (entry.name == name) return named(entry.key, entry.modifiers);
  for (const auto& [keypad, character] : kKeypadCharacters)
    if (keypad == name) return key(std::string(1, character));
  if (name.size() == 3 && name.starts_with("kp") && name[2] >= '0' && name[2] <= '9')
    return key(std::string(1, name[2]));
  if (auto function = functionKey(name)) return *function;
  if (auto modified = modifiedKey(name)) return *modified;
  return otherKey();
}

std::vector<EntryKey> entryKeysOf(const std::vector<NamedString>& strings) {
  std::vector<EntryKey> keys;
  for (const NamedString& string : strings) {
    const std::string& bytes = string.second;
    const CapabilityMeaning meaning = capabilityMeaning(string.first);
    if (!meaning.isKey || bytes.empty()) continue;
    const auto same =
        std::find_if(keys.begin(), keys.end(), [&](const EntryKey& k) { return k.bytes == bytes; });
    if (same == keys.end())
      keys.push_back({bytes, meaning.text});
    else if (isOtherKey(same->key) && !isOtherKey(meaning.text))
      same->key = meaning.text;
  }
  return keys;
}

}  // namespace host
