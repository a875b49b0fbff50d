#pragma once
// Turns the bytes a terminal sends into key texts: one character code, or the
// code 0 followed by the scan code of a key that has no character. Pure: no
// terminal, no clock. The caller feeds the bytes as they arrive and, when the
// escape delay passes with a sequence still unfinished, calls timeout().
//
// The terminal is taken to send UTF-8. A sequence the decoder does not know
// yields no key at all; a typed character without a code page 437 code yields
// the empty text (kUnmappable), which the terminal answers with the beep.

#include <string>
#include <string_view>
#include <vector>

#include "host/key_codes.h"

namespace host {

// A decoded key text; empty stands for a typed character that has no code.
using DecodedKey = std::string;
inline const DecodedKey kUnmappable{};

class KeyDecoder {
 public:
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
  std::string held_;
};

// Decodes a whole input at once; the end of the input counts as the timeout.
std::vector<DecodedKey> decodeKeys(std::string_view bytes);

}  // namespace host
