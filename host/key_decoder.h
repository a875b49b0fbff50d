#pragma once
// Turns the bytes a terminal sends into key texts: one character code, or the
// code 0 followed by the scan code of a key that has no character. Pure: no
// terminal, no clock. The caller feeds the bytes as they arrive and, when the
// escape delay passes with a sequence still unfinished, calls timeout().
//
// The terminal is taken to send UTF-8. A sequence the decoder does not know
// yields no key at all; a typed character without a code page 437 code yields
// the empty text (kUnmappable), which the terminal answers with the beep.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/key_codes.h"

namespace host {

// A decoded key text; empty stands for a typed character that has no code.
using DecodedKey = std::string;
inline const DecodedKey kUnmappable{};

// The keys the decoder names, beside the characters; with the modifier bits
// below, each gives the scan code the PC keyboard gives it.
enum class NamedKey { Up, Down, Right, Left, Home, End, PageUp, PageDown, Insert, Delete,
                      F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, BackTab, Center };
inline constexpr int kShiftBit = 1, kAltBit = 2, kCtrlBit = 4;  // xterm's, as its parameter less 1

// The key text of a named key with modifiers.
DecodedKey namedKeyText(NamedKey key, int modifiers);

// A key string of the terminal's own description and what it stands for.
struct EntryKey {
  std::string bytes;
  std::optional<DecodedKey> key;  // nothing: the sequence is passed over (a focus report)
};

class KeyDecoder {
 public:
  KeyDecoder() = default;
  // Also decodes the key strings of the terminal's description: a string that
  // begins with ESC (or 8-bit CSI or SS3) gives its key before the forms the
  // decoder knows of itself give theirs. The keypad's application forms stay
  // its characters, whatever the description names them, and a key the PC
  // lacks does not take the place of one the decoder knows.
  explicit KeyDecoder(std::vector<EntryKey> entryKeys);

  // The keys the bytes complete, oldest first. Bytes of an unfinished sequence
  // are held until more bytes or the timeout come.
  std::vector<DecodedKey> feed(std::string_view bytes);
  // The escape delay passed: held bytes stand for what they are on their own
  // (a lone ESC is the Esc key).
  std::vector<DecodedKey> timeout();
  // True while bytes of an unfinished sequence are held.
  bool pending() const { return !held_.empty(); }

 private:
  std::vector<DecodedKey> drain(bool complete);
  struct EntryMatch {
    bool unfinished = false;  // a key string may still come with more bytes
    std::size_t used = 0;     // 0: no key string begins the bytes
    const EntryKey* entry = nullptr;
  };
  EntryMatch matchEntryKey(std::string_view in, bool complete) const;
  std::vector<EntryKey> entryKeys_;
  std::string held_;
};

// Decodes a whole input at once; the end of the input counts as the timeout.
std::vector<DecodedKey> decodeKeys(std::string_view bytes);

}  // namespace host
