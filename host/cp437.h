#pragma once
// Code page 437, the character set of the screen, the keyboard and the files,
// and its Unicode equivalents. The control codes 1 to 31 and 127 have the
// graphic forms the display shows for them (01h the smiling face, 7Fh the house).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The character that shows a code on the screen. Code 0 gives U+0000; the
// display shows it as a blank.
char32_t cp437ToUnicode(std::uint8_t code);

// The code whose glyph is this character, for every character cp437ToUnicode
// yields (an exact inverse over all 256 codes), and a few look-alikes (Greek
// beta for the sharp s, micro, ohm).
std::optional<std::uint8_t> unicodeToCp437(char32_t character);

// The code a typed character stands for: printable ASCII as itself, and the
// characters of codes 128 to 255. The graphic forms of the control codes are
// not typed characters (a pasted heart must not become the break key), so they,
// like every character without a code, give nothing.
std::optional<std::uint8_t> typedCharacterCode(char32_t character);

// Code page 437 text as UTF-8, every code through cp437ToUnicode.
std::string cp437ToUtf8(std::string_view codes);

// UTF-8 text as code page 437 codes, through unicodeToCp437. On a byte that is
// not UTF-8, or a character without a code, codes is nothing and the place and
// the character (nothing for bad UTF-8) tell where and what.
struct Cp437Reading {
  std::optional<std::string> codes;
  std::size_t badAt = 0;  // the byte where the offending character begins
  std::optional<char32_t> unmapped;
};
Cp437Reading utf8ToCp437(std::string_view utf8);

}  // namespace host
