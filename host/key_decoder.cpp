#include "host/key_decoder.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "host/cp437.h"
#include "host/utf8.h"

namespace host {
namespace {

constexpr char kEsc = 0x1B;
// Longer sequences than this are no key any terminal sends; they are dropped.
constexpr std::size_t kLongestSequence = 32;

using Named = NamedKey;

constexpr int kShift = kShiftBit, kAlt = kAltBit, kCtrl = kCtrlBit;

using S = ScanCode;

struct ScanCodes {
  ScanCode plain, shift, ctrl, alt;
};

// The function keys F1 to F10 by modifier: each form counts on from its F1.
constexpr ScanCodes functionKey(int places) {
  return {scanCodeAfter(S::kF1, places), scanCodeAfter(S::kShiftF1, places),
          scanCodeAfter(S::kCtrlF1, places), scanCodeAfter(S::kAltF1, places)};
}

// The scan codes of the PC keyboard, by modifier; indexed by Named.
constexpr ScanCodes kScanCodes[] = {
    {S::kUp, S::kUp, S::kCtrlUp, S::kAltUp},
    {S::kDown, S::kDown, S::kCtrlDown, S::kAltDown},
    {S::kRight, S::kRight, S::kCtrlRight, S::kAltRight},
    {S::kLeft, S::kLeft, S::kCtrlLeft, S::kAltLeft},
    {S::kHome, S::kHome, S::kCtrlHome, S::kAltHome},
    {S::kEnd, S::kEnd, S::kCtrlEnd, S::kAltEnd},
    {S::kPageUp, S::kPageUp, S::kCtrlPageUp, S::kAltPageUp},
    {S::kPageDown, S::kPageDown, S::kCtrlPageDown, S::kAltPageDown},
    {S::kInsert, S::kInsert, S::kCtrlInsert, S::kAltInsert},
    {S::kDelete, S::kDelete, S::kCtrlDelete, S::kAltDelete},
    functionKey(0), functionKey(1), functionKey(2), functionKey(3), functionKey(4),
    functionKey(5), functionKey(6), functionKey(7), functionKey(8), functionKey(9),
    {S::kF11, S::kShiftF11, S::kCtrlF11, S::kAltF11},
    {S::kF12, S::kShiftF12, S::kCtrlF12, S::kAltF12},
    {S::kBackTab, S::kBackTab, S::kBackTab, S::kBackTab},
    {S::kCenter, S::kCenter, S::kCtrlCenter, S::kCenter},
};

ScanCode scanCodeOf(Named key, int modifiers) {
  const ScanCodes& codes = kScanCodes[static_cast<int>(key)];
  if (modifiers & kCtrl) return codes.ctrl;
  if (modifiers & kAlt) return codes.alt;
  if (modifiers & kShift) return codes.shift;
  return codes.plain;
}

// Alt + a key that has a character: the PC gives code 0 and the key's scan
// code. Nothing for a character that has no such key.
std::optional<ScanCode> altScanCode(char c) {
  static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr ScanCode kRowStarts[] = {S::kAltQ, S::kAltA, S::kAltZ};
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (int row = 0; row < 3; ++row) {
    std::size_t at = kRows[row].find(c);
    if (at != std::string_view::npos) return scanCodeAfter(kRowStarts[row], static_cast<int>(at));
  }
  if (c >= '1' && c <= '9') return scanCodeAfter(S::kAlt1, c - '1');
  switch (c) {
    case '0': return S::kAlt0;
    case '-': return S::kAltMinus;
    case '=': return S::kAltEquals;
    case '[': return S::kAltLeftBracket;
    case ']': return S::kAltRightBracket;
    case ';': return S::kAltSemicolon;
    case '\'': return S::kAltQuote;
    case '`': return S::kAltBackquote;
    case '\\': return S::kAltBackslash;
    case ',': return S::kAltComma;
    case '.': return S::kAltPeriod;
    case '/': return S::kAltSlash;
    default: return std::nullopt;
  }
}

// What one step of decoding found at the start of the bytes.
struct Step {
  std::size_t used = 0;  // 0: the sequence is unfinished, more bytes may come
  enum class Kind { Nothing, Text, Named } kind = Kind::Nothing;
  std::string text;
  Named named = Named::Up;
  int modifiers = 0;
};

Step unfinished() { return {}; }
Step nothing(std::size_t used) { return {used, Step::Kind::Nothing, {}, Named::Up, 0}; }
Step text(std::size_t used, std::string key) {
  return {used, Step::Kind::Text, std::move(key), Named::Up, 0};
}
Step character(std::size_t used, char c) { return text(used, std::string(1, c)); }
Step named(std::size_t used, Named key, int modifiers) {
  return {used, Step::Kind::Named, {}, key, modifiers & (kShift | kAlt | kCtrl)};
}
Step altKey(std::size_t used, char c) {
  std::optional<ScanCode> code = altScanCode(c);
  return code ? text(used, scanKey(*code)) : nothing(used);
}

// The numbers of "1;5": empty fields count as 0. Nothing for private or
// sub-parameter forms, which no key sends.
bool readParameters(std::string_view field, int (&values)[2], int& count) {
  count = 0;
  values[0] = values[1] = 0;
  if (field.empty()) return true;
  count = 1;
  for (char c : field) {
    if (c == ';') {
      if (++count > 2) return false;
    } else if (c >= '0' && c <= '9') {
      int& value = values[count - 1];
      if (value < 10000) value = value * 10 + (c - '0');
    } else {
      return false;
    }
  }
  return true;
}

// xterm: ESC [ 1 ; m X; older forms: ESC [ m X and ESC O m X.
int letterModifiers(const int (&values)[2], int count) {
  if (count >= 2) return values[1] > 0 ? values[1] - 1 : 0;
  if (count == 1 && values[0] > 1) return values[0] - 1;
  return 0;
}

bool letterKey(char final, Named& key) {
  switch (final) {
    case 'A': key = Named::Up; return true;
    case 'B': key = Named::Down; return true;
    case 'C': key = Named::Right; return true;
    case 'D': key = Named::Left; return true;
    case 'H': key = Named::Home; return true;
    case 'F': key = Named::End; return true;
    case 'E': key = Named::Center; return true;  // the keypad's 5 (xterm)
    case 'P': key = Named::F1; return true;
    case 'Q': key = Named::F2; return true;
    case 'R': key = Named::F3; return true;
    case 'S': key = Named::F4; return true;
    default: return false;
  }
}

// rxvt: ESC [ a..d are Shift + arrows, ESC O a..d Ctrl + arrows.
bool rxvtArrow(char final, Named& key) {
  switch (final) {
    case 'a': key = Named::Up; return true;
    case 'b': key = Named::Down; return true;
    case 'c': key = Named::Right; return true;
    case 'd': key = Named::Left; return true;
    default: return false;
  }
}

// ESC [ n ~ (and rxvt's ^ $ @ endings for Ctrl, Shift, Ctrl+Shift). 25 to 34
// are F13 to F20, Shift + F1 to F8 on the Linux console and in rxvt.
bool tildeKey(int number, Named& key, int& modifiers) {
  static constexpr int kShiftedFunctionKeys[] = {25, 26, 28, 29, 31, 32, 33, 34};
  for (int place = 0; place < 8; ++place) {
    if (number != kShiftedFunctionKeys[place]) continue;
    key = static_cast<Named>(static_cast<int>(Named::F1) + place);
    modifiers = kShift;
    return true;
  }
  modifiers = 0;
  switch (number) {
    case 1: case 7: key = Named::Home; return true;
    case 2: key = Named::Insert; return true;
    case 3: key = Named::Delete; return true;
    case 4: case 8: key = Named::End; return true;
    case 5: key = Named::PageUp; return true;
    case 6: key = Named::PageDown; return true;
    case 11: case 12: case 13: case 14: case 15:
      key = static_cast<Named>(static_cast<int>(Named::F1) + number - 11); return true;
    case 17: case 18: case 19: case 20: case 21:
      key = static_cast<Named>(static_cast<int>(Named::F6) + number - 17); return true;
    case 23: key = Named::F11; return true;
    case 24: key = Named::F12; return true;
    default: return false;
  }
}

Step csiKey(std::string_view field, char final, std::size_t used) {
  int values[2];
  int count;
  if (!readParameters(field, values, count)) return nothing(used);
  Named key;
  if (letterKey(final, key)) return named(used, key, letterModifiers(values, count));
  if (final == 'G')
    return named(used, Named::Center, letterModifiers(values, count));  // the Linux console's 5
  if (final == 'Z') return named(used, Named::BackTab, 0);
  if (rxvtArrow(final, key)) return named(used, key, kShift);
  int own = 0;
  if ((final == '~' || final == '^' || final == '$' || final == '@') && count >= 1 &&
      tildeKey(values[0], key, own)) {
    int modifiers = final == '^'   ? kCtrl
                    : final == '$' ? kShift
                    : final == '@' ? kCtrl | kShift
                                   : 0;
    if (final == '~' && count == 2 && values[1] > 0) modifiers = values[1] - 1;
    return named(used, key, modifiers | own);
  }
  return nothing(used);
}

// A mouse report in the X10 form, CSI M and three bytes, one of which may be
// a character of two UTF-8 bytes (the extended coordinates). Passed over whole,
// wherever a program before this one left the mouse reporting.
Step mouseReport(std::string_view in, std::size_t at, bool complete) {
  for (int value = 0; value < 3; ++value) {
    if (at >= in.size()) return complete ? nothing(in.size()) : unfinished();
    const auto lead = static_cast<unsigned char>(in[at]);
    if (lead >= 0xC2 && lead <= 0xDF) {
      if (at + 1 >= in.size()) {
        if (!complete) return unfinished();
      } else if ((static_cast<unsigned char>(in[at + 1]) & 0xC0) == 0x80) {
        ++at;
      }
    }
    ++at;
  }
  return nothing(at);
}

Step ss3Key(std::string_view field, char final, std::size_t used) {
  int values[2];
  int count;
  if (!readParameters(field, values, count)) return nothing(used);
  Named key;
  if (letterKey(final, key)) return named(used, key, letterModifiers(values, count));
  if (rxvtArrow(final, key)) return named(used, key, kCtrl);
  // The keypad in application mode.
  if (final == 'M') return character(used, '\r');
  if (final >= 'p' && final <= 'y') return character(used, static_cast<char>('0' + final - 'p'));
  if (final >= 'j' && final <= 'o') return character(used, "*+,-./"[final - 'j']);
  if (final == 'X') return character(used, '=');
  return nothing(used);
}

// The 8-bit CSI and SS3, as bytes of their own or as UTF-8 characters: their
// length, and which of the two; 0 for none.
std::size_t eightBitIntroducer(std::string_view in, bool& csi) {
  const auto first = static_cast<unsigned char>(in[0]);
  std::size_t length = 0;
  unsigned char code = first;
  if (first == 0x9B || first == 0x8F) {
    length = 1;
  } else if (first == 0xC2 && in.size() >= 2) {
    code = static_cast<unsigned char>(in[1]);
    if (code == 0x9B || code == 0x8F) length = 2;
  }
  csi = code == 0x9B;
  return length;
}

// ESC [ or ESC O (or the 8-bit CSI or SS3, `start` bytes long), then parameter
// bytes 30h-3Fh, intermediates 20h-2Fh, a final 40h-7Eh.
Step controlSequence(std::string_view in, std::size_t start, bool csi, bool complete) {
  if (in.size() == start) {
    if (!complete) return unfinished();
    return start == 2 && in[0] == kEsc ? altKey(2, in[1]) : nothing(start);
  }
  if (csi && in[start] == '[') {  // the linux console's F1..F5: ESC [ [ A..E
    if (in.size() == start + 1) return complete ? nothing(start + 1) : unfinished();
    const char letter = in[start + 1];
    if (letter >= 'A' && letter <= 'E')
      return named(start + 2, static_cast<Named>(static_cast<int>(Named::F1) + letter - 'A'), 0);
    return nothing(letter >= 0x20 && letter <= 0x7E ? start + 2 : start + 1);
  }
  std::size_t at = start;
  while (at < in.size() && in[at] >= 0x30 && in[at] <= 0x3F) ++at;
  const std::string_view field = in.substr(start, at - start);
  // rxvt ends Shift + key with '$', which is otherwise an intermediate byte.
  if (csi && at < in.size() && in[at] == '$' && !field.empty()) return csiKey(field, '$', at + 1);
  const std::size_t intermediates = at;
  while (at < in.size() && in[at] >= 0x20 && in[at] <= 0x2F) ++at;
  if (at >= in.size()) return complete || at >= kLongestSequence ? nothing(at) : unfinished();
  const char final = in[at];
  // A byte that cannot end the sequence breaks it off and begins something new.
  if (final < 0x40 || final > 0x7E) return nothing(at);
  if (at > intermediates) return nothing(at + 1);
  if (csi && final == 'M' && field.empty()) return mouseReport(in, at + 1, complete);
  return csi ? csiKey(field, final, at + 1) : ss3Key(field, final, at + 1);
}

// A character of two to four UTF-8 bytes.
Step utf8Character(std::string_view in, bool complete) {
  const Utf8Step step = readUtf8(in);
  switch (step.kind) {
    case Utf8Step::Kind::Unfinished: return complete ? nothing(step.length) : unfinished();
    case Utf8Step::Kind::Broken: return nothing(step.length);
    case Utf8Step::Kind::Character: break;
  }
  const std::optional<std::uint8_t> code = typedCharacterCode(step.value);
  return text(step.length, code ? std::string(1, static_cast<char>(*code)) : kUnmappable);
}

Step escapeSequence(std::string_view in, bool complete);

Step decodeStep(std::string_view in, bool complete) {
  const auto byte = static_cast<unsigned char>(in[0]);
  if (byte == kEsc) return escapeSequence(in, complete);
  if (byte == 0x00) return text(1, scanKey(S::kCtrl2));  // Ctrl-@, Ctrl-2 on the PC
  if (byte == 0x7F) return character(1, '\b');   // the Backspace key
  if (byte < 0x80) return character(1, static_cast<char>(byte));
  bool csi = false;
  if (const std::size_t start = eightBitIntroducer(in, csi))
    return controlSequence(in, start, csi, complete);
  return utf8Character(in, complete);
}

Step escapeSequence(std::string_view in, bool complete) {
  if (in.size() == 1) return complete ? character(1, kEsc) : unfinished();
  const char next = in[1];
  if (next == '[' || next == 'O') return controlSequence(in, 2, next == '[', complete);
  if (next == kEsc) {
    // ESC before a whole sequence: Alt + that key (rxvt). Otherwise ESC is the Esc key.
    if (in.size() == 2) return complete ? character(1, kEsc) : unfinished();
    if (in[2] == '[' || in[2] == 'O') {
      Step inner = controlSequence(in.substr(1), 2, in[2] == '[', complete);
      if (inner.used == 0) return unfinished();
      if (inner.kind == Step::Kind::Named)
        return named(inner.used + 1, inner.named, inner.modifiers | kAlt);
    }
    return character(1, kEsc);
  }
  if (next == 0x7F || next == '\b') return text(2, scanKey(S::kAltBackspace));
  if (next == '\r') return text(2, scanKey(S::kAltEnter));
  if (next == '\t') return text(2, scanKey(S::kAltTab));
  if (next >= 0x20 && next <= 0x7E) return altKey(2, next);
  return character(1, kEsc);
}

// SS3 and a letter of the keypad in application mode.
bool applicationKeypad(std::string_view bytes) {
  return bytes.size() == 3 && bytes[0] == kEsc && bytes[1] == 'O' &&
         std::string_view("jklmnopqrstuvwxyMX").find(bytes[2]) != std::string_view::npos;
}

// A description's string with an 8-bit CSI or SS3 in front, in the 7-bit form.
std::string sevenBitForm(std::string bytes) {
  if (bytes.empty()) return bytes;
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first == 0x9B) return "\x1b[" + bytes.substr(1);
  if (first == 0x8F) return "\x1bO" + bytes.substr(1);
  return bytes;
}

}  // namespace

DecodedKey namedKeyText(NamedKey key, int modifiers) { return scanKey(scanCodeOf(key, modifiers)); }

KeyDecoder::KeyDecoder(std::vector<EntryKey> entryKeys) {
  for (EntryKey& entry : entryKeys) {
    entry.bytes = sevenBitForm(std::move(entry.bytes));
    // A single byte is a character, and a string that does not begin with ESC
    // would hold back a typed character.
    if (entry.bytes.size() < 2 || entry.bytes[0] != kEsc || entry.bytes.size() > kLongestSequence)
      continue;
    if (applicationKeypad(entry.bytes)) continue;
    // A key the PC keyboard lacks (Select, Find) does not take the place of one
    // the decoder knows of itself (End, Home).
    if (entry.key == scanKey(ScanCode::kOtherKey)) {
      const Step own = decodeStep(entry.bytes, true);
      if (own.used == entry.bytes.size() && own.kind != Step::Kind::Nothing) continue;
    }
    const bool known = std::any_of(entryKeys_.begin(), entryKeys_.end(),
                                   [&](const EntryKey& kept) { return kept.bytes == entry.bytes; });
    if (!known) entryKeys_.push_back(std::move(entry));
  }
}

KeyDecoder::EntryMatch KeyDecoder::matchEntryKey(std::string_view in, bool complete) const {
  if (entryKeys_.empty()) return {};
  std::string sevenBit;
  std::size_t introducer = 2;
  std::string_view bytes = in.substr(0, kLongestSequence);
  bool csi = false;
  if (in[0] != kEsc) {
    introducer = eightBitIntroducer(in, csi);
    if (!introducer) return {};
    sevenBit = (csi ? "\x1b[" : "\x1bO") + std::string(in.substr(introducer, kLongestSequence));
    bytes = sevenBit;
  }
  EntryMatch match;
  for (const EntryKey& entry : entryKeys_) {
    if (bytes.starts_with(entry.bytes)) {
      if (!match.entry || entry.bytes.size() > match.entry->bytes.size()) match.entry = &entry;
    } else if (!complete && entry.bytes.size() > bytes.size() && entry.bytes.starts_with(bytes)) {
      match.unfinished = true;
    }
  }
  if (match.unfinished || !match.entry) return {match.unfinished, 0, nullptr};
  match.used = match.entry->bytes.size() - 2 + introducer;
  return match;
}

std::vector<DecodedKey> KeyDecoder::drain(bool complete) {
  std::vector<DecodedKey> keys;
  std::size_t at = 0;
  while (at < held_.size()) {
    const EntryMatch match = matchEntryKey(std::string_view(held_).substr(at), complete);
    if (match.unfinished) break;
    if (match.used) {
      at += match.used;
      if (match.entry->key) keys.push_back(*match.entry->key);
      continue;
    }
    Step step = decodeStep(std::string_view(held_).substr(at), complete);
    if (step.used == 0) break;
    at += step.used;
    if (step.kind == Step::Kind::Text) keys.push_back(std::move(step.text));
    if (step.kind == Step::Kind::Named) keys.push_back(namedKeyText(step.named, step.modifiers));
  }
  held_.erase(0, at);
  return keys;
}

std::vector<DecodedKey> KeyDecoder::feed(std::string_view bytes) {
  held_.append(bytes);
  return drain(false);
}

std::vector<DecodedKey> KeyDecoder::timeout() { return drain(true); }

std::vector<DecodedKey> decodeKeys(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<DecodedKey> keys = decoder.feed(bytes);
  for (DecodedKey& key : decoder.timeout()) keys.push_back(std::move(key));
  return keys;
}

}  // namespace host
