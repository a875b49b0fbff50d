/*
 * Drives the console's prompted input with keys queued in advance, then compares the returned
 * answer and the rows left on the screen. The keys have to be typed before the call, since the
 * input takes them from that queue. An answer goes through the console's own reading and then the
 * caller's check, if one is given; a refusal prints its message and puts the same prompt again on
 * the next row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/failures.h"
#include "console/print_statement.h"
#include "host/key_codes.h"
#include "tests/support/console_fixture.h"

namespace oac {
namespace {

using Rows = std::vector<std::string>;

class PromptedInputTest : public ::testing::Test, protected testing::ConsoleFixture {};

TEST_F(PromptedInputTest, PromptQuestionMarkAndTheTypedLine) {
  keys.type("WELLS\r");
  EXPECT_EQ(console.inputText("data FILESPEC name (no ext)"), "WELLS");
  EXPECT_EQ(topRows(2), (Rows{"data FILESPEC name (no ext)? WELLS", ""}));
  EXPECT_EQ(screen().row(), 2);
  EXPECT_EQ(screen().column(), 1);
}

TEST_F(PromptedInputTest, APromptEndingInABlankShowsItBeforeTheQuestionMark) {
  keys.type("x\r");
  console.inputText("OAC ");
  EXPECT_EQ(topRows(1), (Rows{"OAC ? x"}));
}

TEST_F(PromptedInputTest, ThePromptContinuesAnOpenLineWithoutFitting) {
  // The trailing ';' keeps the line open, so the cursor stands in column 71. "COUNTY? AB" is 10
  // characters and fills the row to exactly 80.
  printStatement(screen(), {std::string(70, '-'), ';'});
  keys.type("AB\r");
  EXPECT_EQ(console.inputText("COUNTY"), "AB");
  EXPECT_EQ(topRows(2), (Rows{std::string(70, '-') + "COUNTY? AB", ""}))
      << "the prompt is written right where the cursor stands, then wraps";
  EXPECT_EQ(screen().column(), 1);
}

TEST_F(PromptedInputTest, ACommaInAnUnquotedAnswerIsRedoneAndQuotesAcceptIt) {
  // The quotes are echoed on the screen but are not part of the returned text.
  keys.type("A,B\r\"A,B\"\r");
  EXPECT_EQ(console.inputText("OAC"), "A,B");
  EXPECT_EQ(topRows(4), (Rows{"OAC? A,B", "?Redo from start", "OAC? \"A,B\"", ""}));
}

TEST_F(PromptedInputTest, ANumberOutOfRangeShowsOverflowThenRedo) {
  // 1E40 is beyond single precision (about 3.4E38), so "Overflow" precedes the redo; 12X is no
  // number and gets the redo alone.
  keys.type("1E40\r12X\r5\r");
  EXPECT_EQ(console.inputNumber("GROSS MILES").value(), 5);
  EXPECT_EQ(topRows(7), (Rows{"GROSS MILES? 1E40", "Overflow", "?Redo from start",
                              "GROSS MILES? 12X", "?Redo from start", "GROSS MILES? 5", ""}));
}

TEST_F(PromptedInputTest, EnterAloneGivesTheEmptyTextAndZero) {
  keys.type("\r\r");
  EXPECT_EQ(console.inputText("OAC"), "");
  EXPECT_EQ(console.inputNumber("NET MILES").value(), 0);
}

TEST_F(PromptedInputTest, LowerCaseStaysLowerCase) {
  keys.type("n\r");
  EXPECT_EQ(console.inputText("OWNER"), "n");
}

TEST_F(PromptedInputTest, TheCallersCheckCanRefuseAnItem) {
  int calls = 0;
  auto check = [&calls](const InputItem& item) {
    ++calls;
    if (item.text == "BAD") return ItemVerdict::Redo;
    if (item.text == "HUGE") return ItemVerdict::Overflow;
    return ItemVerdict::Accept;
  };
  // Three answers, three calls: each is checked once, and HUGE takes an extra screen row for
  // "Overflow".
  keys.type("BAD\rHUGE\rGOOD\r");
  EXPECT_EQ(console.inputText("NAME", check), "GOOD");
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(topRows(7), (Rows{"NAME? BAD", "?Redo from start", "NAME? HUGE", "Overflow",
                              "?Redo from start", "NAME? GOOD", ""}));
}

TEST_F(PromptedInputTest, TheBreakKeyAtAPromptEndsTheProgram) {
  keys.type("AB\x03");
  EXPECT_THROW(console.inputText("OAC"), BreakKeyEnd);
}

TEST_F(PromptedInputTest, KeysReadOneWayAreNeverSeenTheOther) {
  // waitKey takes only the "1"; inputText then uses up "AB" and Enter, which leaves nothing for
  // pollKey.
  keys.type("1AB\r");
  EXPECT_EQ(console.waitKey(), "1");
  EXPECT_EQ(console.inputText("OAC"), "AB");
  EXPECT_EQ(console.pollKey(), "");
}

TEST_F(PromptedInputTest, WaitKeyShowsTheScreenWithTheCursorHidden) {
  keys.scan(host::ScanCode::kF1);
  EXPECT_EQ(console.waitKey(), host::scanKey(host::ScanCode::kF1))
      << "F1 is code 0 and its scan code";
  EXPECT_EQ(display.presents, 1);
  EXPECT_EQ(display.lastCursor.shape, host::CursorShape::Hidden);
  EXPECT_EQ(display.beeps, 0);
}

}  // namespace
}  // namespace oac
