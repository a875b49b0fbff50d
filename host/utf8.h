#pragma once
// Reading UTF-8 one character at a time: only the well-formed forms (no
// overlong forms, no surrogates, nothing above U+10FFFF) are characters.

#include <cstddef>
#include <string_view>

namespace host {

struct Utf8Step {
  enum class Kind {
    Character,   // value, taking `length` bytes
    Broken,      // no character: `length` bytes are passed over
    Unfinished,  // the bytes end inside a character that could still be whole
  };
  Kind kind = Kind::Broken;
  char32_t value = 0;
  std::size_t length = 1;
};

// The character at the start of the bytes, which are not empty.
Utf8Step readUtf8(std::string_view in);

}  // namespace host
