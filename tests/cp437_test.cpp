#include "host/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Cp437, EveryCodeRoundTripsThroughItsGlyph) {
  std::set<char32_t> glyphs;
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
  EXPECT_EQ(host::typedCharacterCode(U'⌂'), std::nullopt);
  EXPECT_EQ(host::typedCharacterCode(U'€'), std::nullopt);
  EXPECT_EQ(host::typedCharacterCode(U'\u0085'), std::nullopt);
  EXPECT_EQ(host::typedCharacterCode(U'\x07'), std::nullopt);
}

}  // namespace
