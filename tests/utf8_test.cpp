/*
 * Reads one character from the front of each byte string and checks its kind, its value and how
 * many bytes it took. A broken start has a length too, so a reader can step past it and go on.
 */
#include "host/utf8.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(Utf8, OnlyWellFormedCharactersAreRead) {
  using Kind = Utf8Step::Kind;
  struct Case {
    const char* bytes;
    Kind kind;
    char32_t value;
    std::size_t length;
  };
  // "\xe2\x96" followed by "A" is broken with length 2, which leaves the "A" to be read next; the
  // same two bytes at the end of the input are only unfinished. The literal is split because A is
  // a hex digit and would join the escape.
  const Case cases[] = {
      {"A", Kind::Character, U'A', 1},
      {"\xc3\xa9x", Kind::Character, U'\u00e9', 2},
      {"\xe2\x96\x91", Kind::Character, U'\u2591', 3},
      {"\xf0\x9f\x98\x80", Kind::Character, U'\U0001F600', 4},
      {"\xf4\x8f\xbf\xbf", Kind::Character, U'\U0010FFFF', 4},
      {"\x80", Kind::Broken, 0, 1},                   // a continuation byte alone
      {"\xc0\xaf", Kind::Broken, 0, 1},               // an overlong slash
      {"\xe0\x80\x80", Kind::Broken, 0, 1},           // overlong
      {"\xed\xa0\x80", Kind::Broken, 0, 1},           // a surrogate
      {"\xf4\x90\x80\x80", Kind::Broken, 0, 1},       // above U+10FFFF
      {"\xf5\x80", Kind::Broken, 0, 1},
      {"\xe2\x96" "A", Kind::Broken, 0, 2},           // cut short by another character
      {"\xe2\x96", Kind::Unfinished, 0, 2},
      {"\xf0", Kind::Unfinished, 0, 1},
  };
  for (const Case& c : cases) {
    const Utf8Step step = readUtf8(c.bytes);
    EXPECT_EQ(step.kind, c.kind) << c.bytes;
    EXPECT_EQ(step.length, c.length) << c.bytes;
    // The value counts only for a whole character.
    if (c.kind == Kind::Character) EXPECT_EQ(step.value, c.value) << c.bytes;
  }
}

}  // namespace
}  // namespace host
