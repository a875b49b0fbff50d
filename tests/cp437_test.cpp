/*
 * Checks the mapping between code page 437 and Unicode for single codes, typed characters and
 * whole UTF-8 strings. The round trips over all 256 codes show that nothing is lost on the way,
 * but a consistently wrong mapping would pass them too, so tables pin chosen glyphs, codes and
 * failures.
 */
#include "host/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Cp437, EveryCodeRoundTripsThroughItsGlyph) {
  std::set<char32_t> glyphs;
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the loop.
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = host::cp437ToUnicode(static_cast<std::uint8_t>(code));
    glyphs.insert(glyph);
    EXPECT_EQ(host::unicodeToCp437(glyph), code) << "code " << code;
  }
  EXPECT_EQ(glyphs.size(), 256u) << "two codes share a glyph";
}

struct GlyphCase {
  int code;
  char32_t glyph;
};
constexpr GlyphCase kGlyphCases[] = {
    {0x01, U'☺'}, {0x03, U'♥'}, {0x0D, U'♪'}, {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'},
    {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x9E, U'₧'}, {0xB0, U'░'}, {0xC4, U'─'},
    {0xDB, U'█'}, {0xE1, U'ß'}, {0xE6, U'µ'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
};

TEST(Cp437, ControlCodesHaveTheirGraphicForms) {
  for (const GlyphCase& c : kGlyphCases)
    EXPECT_EQ(host::cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.glyph)
        << "code " << c.code;
}

TEST(Cp437, TypedCharactersGiveCodesOnlyForPrintableOnes) {
  EXPECT_EQ(host::typedCharacterCode(U'a'), 'a');
  EXPECT_EQ(host::typedCharacterCode(U'é'), 0x82);
  EXPECT_EQ(host::typedCharacterCode(U'β'), 0xE1);  // the sharp s doubles as beta
  EXPECT_EQ(host::typedCharacterCode(U'\u00A0'), 0xFF);
  // The graphic forms of control codes are no typed characters: a heart is not Ctrl-C.
  EXPECT_EQ(host::typedCharacterCode(U'♥'), std::nullopt);
  // The house is the glyph of 0x7F and converts back to it in the round trip, yet as a typed
  // character it gives no code.
  EXPECT_EQ(host::typedCharacterCode(U'⌂'), std::nullopt);
  EXPECT_EQ(host::typedCharacterCode(U'€'), std::nullopt);
  EXPECT_EQ(host::typedCharacterCode(U'\u0085'), std::nullopt);
  EXPECT_EQ(host::typedCharacterCode(U'\x07'), std::nullopt);
}

TEST(Cp437, TextOfEveryCodeRoundTripsThroughUtf8) {
  std::string codes;
  for (int code = 0; code < 256; ++code) codes.push_back(static_cast<char>(code));
  const host::Cp437Reading reading = host::utf8ToCp437(host::cp437ToUtf8(codes));
  EXPECT_EQ(reading.codes, codes);
}

struct ReadingCase {
  const char* what;
  std::string utf8;
  std::optional<std::string> codes;
  // A byte offset into utf8, not a count of characters: in "é€x" the é takes two bytes, so the
  // euro sign fails at 2. It is compared only when codes is empty.
  std::size_t badAt;
  // Set when a character was decoded but has no code, and empty when the bytes are not valid
  // UTF-8; this tells the two failures apart.
  std::optional<char32_t> unmapped;
};

TEST(Cp437, Utf8TextIsReadAsCodesOrTellsWhereItFails) {
  const ReadingCase cases[] = {
      {"printable ASCII as itself", " AZaz~", " AZaz~", 0, std::nullopt},
      {"accents, box lines, a look-alike", "é─β", "\x82\xC4\xE1", 0, std::nullopt},
      {"the glyph of a control code", "☺⌂", "\x01\x7F", 0, std::nullopt},
      {"a raw control character has no code", "AB\x1F", std::nullopt, 2, U'\x1F'},
      {"nor has DEL", "A\x7F", std::nullopt, 1, U'\x7F'},
      {"a character outside the code page", "é€x", std::nullopt, 2, U'€'},
      {"a byte that is not UTF-8", "AB\xFF", std::nullopt, 2, std::nullopt},
      {"a character cut short at the end", "A\xC3", std::nullopt, 1, std::nullopt},
  };
  for (const ReadingCase& c : cases) {
    const host::Cp437Reading reading = host::utf8ToCp437(c.utf8);
    EXPECT_EQ(reading.codes, c.codes) << c.what;
    if (c.codes) continue;
    EXPECT_EQ(reading.badAt, c.badAt) << c.what;
    EXPECT_EQ(reading.unmapped, c.unmapped) << c.what;
  }
}

}  // namespace
