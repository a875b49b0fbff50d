/*
 * Pins the sign that compareText gives: a table of ordered pairs is compared both ways round, and
 * a second test covers equality, letter case and an embedded null.
 */
#include "store/record_tables.h"

#include <gtest/gtest.h>

namespace oac {
namespace {

struct OrderCase {
  const char* smaller;
  const char* larger;
};

// Unsigned codes from the first character, the shorter prefix first, no folding.
constexpr OrderCase kOrderCases[] = {
    {"", "A"},       {"A10", "A9"}, {"A B", "AB"}, {"AB", "ABC"},   {"ZZ", "ZZZ"},
    {"ZZZ", "ZZZA"}, {"ZZZ", "a"},  {"Z", "["},    {"9", "A"},      {"ZZZ", "\x80"},
    {" ", "0"},      {"ABC", "b"},  {"zz", "zzz"}, {"A\x7f", "A\xff"},
};

TEST(CompareText, OrdersByUnsignedCodesThenLength) {
  for (const auto& c : kOrderCases) {
    EXPECT_LT(compareText(c.smaller, c.larger), 0) << c.smaller << " < " << c.larger;
    EXPECT_GT(compareText(c.larger, c.smaller), 0) << c.larger << " > " << c.smaller;
  }
}

TEST(CompareText, EqualOnlyWithSameLengthAndCodes) {
  EXPECT_EQ(compareText("ZZZ", "ZZZ"), 0);
  EXPECT_EQ(compareText("", ""), 0);
  EXPECT_NE(compareText("zzz", "ZZZ"), 0);
  // The explicit length keeps the null byte in the view; built from the bare literal, the view
  // would stop there and equal "A".
  EXPECT_NE(compareText(std::string_view("A\0", 2), "A"), 0);
}

}  // namespace
}  // namespace oac
