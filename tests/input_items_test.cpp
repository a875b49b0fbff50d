/*
 * Checks how splitLine cuts one typed line into the text and number items its caller lists. Two
 * tables try single items, and the last test tries lists with several. The outcome is compared
 * before the items, because an item is read only from an accepted line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/input_items.h"

namespace oac {
namespace {

using Outcome = ItemVerdict;

struct TextCase {
  const char* line;
  Outcome outcome;
  const char* text;  // the item when accepted
};

// Blanks around an item are dropped, but blanks inside quotes stay. A quote matters only where the
// item begins: A"B keeps its quote as text, while a letter after a closing quote refuses the line.
constexpr TextCase kTextCases[] = {
    {"", Outcome::Accept, ""},
    {"  ZZZ  ", Outcome::Accept, "ZZZ"},
    {"WELLS", Outcome::Accept, "WELLS"},
    {"a b  c ", Outcome::Accept, "a b  c"},
    {"A,B", Outcome::Redo, ""},
    {"A,", Outcome::Redo, ""},
    {"\"A,B\"", Outcome::Accept, "A,B"},
    {"  \" A, B \"  ", Outcome::Accept, " A, B "},
    {"\"AB", Outcome::Accept, "AB"},
    {"\"AB\"C", Outcome::Redo, ""},
    {"\"\"", Outcome::Accept, ""},
    {"A\"B", Outcome::Accept, "A\"B"},
    {"\tX", Outcome::Accept, "\tX"},  // only code 32 counts as a blank
};

TEST(SplitLineTest, OneTextItem) {
  for (const TextCase& c : kTextCases) {
    SplitResult result = splitLine(c.line, {ItemKind::Text});
    EXPECT_EQ(result.outcome, c.outcome) << "line |" << c.line << "|";
    if (c.outcome == Outcome::Accept) {
      // Stops the test here on a wrong count, so that items[0] is not read from an empty vector.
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

// An empty line and a lone minus sign both count as 0. 1E40 would fit a double, so its Overflow
// shows that an item's number has a narrower range than this table's value column.
constexpr NumberCase kNumberCases[] = {
    {"", Outcome::Accept, 0},
    {"12.5", Outcome::Accept, 12.5},
    {"  -12.5  ", Outcome::Accept, -12.5},
    {"-", Outcome::Accept, 0},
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
    if (c.outcome == Outcome::Accept) {
      ASSERT_EQ(result.items.size(), 1u);
      EXPECT_EQ(result.items[0].kind, ItemKind::Number);
      EXPECT_EQ(result.items[0].number.value(), c.value) << "line |" << c.line << "|";
    }
  }
}

TEST(SplitLineTest, SeveralItemsAreSeparatedByCommas) {
  SplitResult result =
      splitLine(" AB , 7 ,\"C,D\" ", {ItemKind::Text, ItemKind::Number, ItemKind::Text});
  ASSERT_EQ(result.outcome, Outcome::Accept);
  ASSERT_EQ(result.items.size(), 3u);
  EXPECT_EQ(result.items[0].text, "AB");
  EXPECT_EQ(result.items[1].number.value(), 7);
  EXPECT_EQ(result.items[2].text, "C,D");

  // The comma makes the difference: without it the second item is missing, with it the item is
  // there but empty.
  EXPECT_EQ(splitLine("AB", {ItemKind::Text, ItemKind::Text}).outcome, Outcome::Redo) << "too few";
  EXPECT_EQ(splitLine("AB,", {ItemKind::Text, ItemKind::Text}).outcome, Outcome::Accept)
      << "an empty last item";
  EXPECT_EQ(splitLine("A,B,C", {ItemKind::Text, ItemKind::Text}).outcome, Outcome::Redo)
      << "too many";
  EXPECT_EQ(splitLine("A,1E40", {ItemKind::Text, ItemKind::Number}).outcome, Outcome::Overflow);
}

}  // namespace
}  // namespace oac
