/*
 * Checks how splitLine cuts one typed line into the text and number items asked for, and whether
 * it accepts the line, wants it typed again or reports an overflow. Two tables drive the
 * single-item cases, one row per typed line, and a last test mixes several items with commas
 * between them. Item values are compared when the line is accepted; a refused text line must also
 * hand back no items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keyboard.h"

namespace oac {
namespace {

using Outcome = SplitResult::Outcome;

struct TextCase {
  const char* line;
  Outcome outcome;
  const char* text;  // the item when accepted
};

// Blanks around an item are dropped and inner ones stay. A quote has its special meaning at the
// start of an item: it then protects commas and blanks, may stay open to the end of the line, and
// allows nothing but blanks after it closes.
constexpr TextCase kTextCases[] = {
    {"", Outcome::Accepted, ""},
    {"  ZZZ  ", Outcome::Accepted, "ZZZ"},
    {"WELLS", Outcome::Accepted, "WELLS"},
    {"a b  c ", Outcome::Accepted, "a b  c"},
    {"A,B", Outcome::Redo, ""},
    {"A,", Outcome::Redo, ""},
    {"\"A,B\"", Outcome::Accepted, "A,B"},
    {"  \" A, B \"  ", Outcome::Accepted, " A, B "},
    {"\"AB", Outcome::Accepted, "AB"},
    {"\"AB\"C", Outcome::Redo, ""},
    {"\"\"", Outcome::Accepted, ""},
    {"A\"B", Outcome::Accepted, "A\"B"},
    {"\tX", Outcome::Accepted, "\tX"},  // only code 32 counts as a blank
};

TEST(SplitLineTest, OneTextItem) {
  for (const TextCase& c : kTextCases) {
    SplitResult result = splitLine(c.line, {ItemKind::Text});
    EXPECT_EQ(result.outcome, c.outcome) << "line |" << c.line << "|";
    if (c.outcome == Outcome::Accepted) {
      ASSERT_EQ(result.items.size(), 1u) << c.line;
      EXPECT_EQ(result.items[0].kind, ItemKind::Text);
      EXPECT_EQ(result.items[0].text, c.text) << "line |" << c.line << "|";
    } else {
      EXPECT_TRUE(result.items.empty()) << "nothing is kept from a refused line";
    }
  }
}

struct NumberCase {
  const char* line;
  Outcome outcome;
  double value;
};

// 1E40 is well formed but above the largest Single, about 1.7E38, so it overflows instead of
// asking again. 12,5 is refused because it makes two items where one is asked, and a lone minus
// sign counts as 0.
constexpr NumberCase kNumberCases[] = {
    {"", Outcome::Accepted, 0},
    {"12.5", Outcome::Accepted, 12.5},
    {"  -12.5  ", Outcome::Accepted, -12.5},
    {"-", Outcome::Accepted, 0},
    {"12X", Outcome::Redo, 0},
    {"X", Outcome::Redo, 0},
    {"12,5", Outcome::Redo, 0},
    {"\"12\"", Outcome::Redo, 0},
    {"1E40", Outcome::Overflow, 0},
};

TEST(SplitLineTest, OneNumberItem) {
  for (const NumberCase& c : kNumberCases) {
    SplitResult result = splitLine(c.line, {ItemKind::Number});
    EXPECT_EQ(result.outcome, c.outcome) << "line |" << c.line << "|";
    if (c.outcome == Outcome::Accepted) {
      ASSERT_EQ(result.items.size(), 1u);
      EXPECT_EQ(result.items[0].kind, ItemKind::Number);
      EXPECT_EQ(result.items[0].number.value(), c.value) << "line |" << c.line << "|";
    }
  }
}

TEST(SplitLineTest, SeveralItemsAreSeparatedByCommas) {
  SplitResult result = splitLine(" AB , 7 ,\"C,D\" ", {ItemKind::Text, ItemKind::Number, ItemKind::Text});
  ASSERT_EQ(result.outcome, Outcome::Accepted);
  ASSERT_EQ(result.items.size(), 3u);
  EXPECT_EQ(result.items[0].text, "AB");
  EXPECT_EQ(result.items[1].number.value(), 7);
  EXPECT_EQ(result.items[2].text, "C,D");

  EXPECT_EQ(splitLine("AB", {ItemKind::Text, ItemKind::Text}).outcome, Outcome::Redo) << "too few";
  // The trailing comma makes the second item present though empty; without it the line has one
  // item too few.
  EXPECT_EQ(splitLine("AB,", {ItemKind::Text, ItemKind::Text}).outcome, Outcome::Accepted)
      << "an empty last item";
  EXPECT_EQ(splitLine("A,B,C", {ItemKind::Text, ItemKind::Text}).outcome, Outcome::Redo) << "too many";
  EXPECT_EQ(splitLine("A,1E40", {ItemKind::Text, ItemKind::Number}).outcome, Outcome::Overflow);
}

}  // namespace
}  // namespace oac
