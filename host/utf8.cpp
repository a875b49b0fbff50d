/*
 * Decodes one character by taking its length and first bits from the lead byte, then adding six
 * bits from each byte that follows.
 */
#include "host/utf8.h"

namespace host {

Utf8Step readUtf8(std::string_view in) {
  using Kind = Utf8Step::Kind;
  const auto lead = static_cast<unsigned char>(in[0]);
  if (lead < 0x80) return {Kind::Character, lead, 1};
  std::size_t length;
  char32_t value;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {Kind::Broken, 0, 1};
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (k >= in.size()) return {Kind::Unfinished, 0, k};
    const auto byte = static_cast<unsigned char>(in[k]);
    // The offending byte is not counted, so it can begin the next character: E2 41 is broken with
    // length 1, and 41 is then read as "A".
    if (byte < low || byte > high) return {Kind::Broken, 0, k};
    low = 0x80, high = 0xBF;
    // For E2 82 AC the value goes from 2 to 82h to 20ACh.
    value = (value << 6) | (byte & 0x3F);
  }
  return {Kind::Character, value, length};
}

}  // namespace host
