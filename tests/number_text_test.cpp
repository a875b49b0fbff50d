/*
 * Checks both directions between a Single and its written form: numberToText and numberFileText
 * turn a value into digits, and textToNumber turns digits into a NumberReading of value, end
 * position and overflow flag. The writer's table is fed through typed(), so those rows depend on
 * the reader too, while other tests build values with tryNearest, fromInt and the sums. The reader
 * is checked against a table of expected readings, against itself with a blank put in front, and
 * against the C library for long digit strings. No state is shared between the tests.
 */
#include "console/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

namespace oac {
namespace {

// The number a text stands for, as typed at a prompt.
Single typed(const std::string& text) {
  const NumberReading reading = textToNumber(text);
  // These are EXPECT checks, so a text that overflows or is read only in part is reported by name
  // and the caller still gets a value to go on with.
  EXPECT_FALSE(reading.overflow) << text;
  EXPECT_EQ(reading.end, text.size()) << text;
  return reading.value;
}

// A prompt takes the line when the number is in range and only blanks follow it.
bool acceptedAtPrompt(const std::string& line) {
  const NumberReading reading = textToNumber(line);
  // A search that starts at the end of the line finds nothing and gives npos, so a fully read line
  // is accepted. In "12,5" the reading ends at 2, the comma is found there, and the line is
  // refused.
  return !reading.overflow && line.find_first_not_of(' ', reading.end) == std::string::npos;
}

struct TextCase {
  const char* typed;
  const char* screen;  // the number item: its text and one blank
  const char* file;
};

// Plain notation holds while the digits fit in seven places, otherwise the exponent form is used.
// 0.1234567 needs seven places after the point and stays plain; 0.01234567 needs eight and becomes
// 1.234567E-02. Likewise 1E-07 is written .0000001, but 1.5E-07 would need eight places. Some rows
// round while being read: 9999999.6 is already 10000000 as a Single, hence 1E+07.
const TextCase kTextCases[] = {
    {"0", " 0 ", "0"},
    {"1", " 1 ", "1"},
    {"-1", "-1 ", "-1"},
    {"12.5", " 12.5 ", "12.5"},
    {"-0.25", "-.25 ", "-.25"},
    {"0.1", " .1 ", ".1"},
    {"100", " 100 ", "100"},
    {"123.456", " 123.456 ", "123.456"},
    {"1234.5678", " 1234.568 ", "1234.568"},
    {"1234566.5", " 1234567 ", "1234567"},  // the half goes up, not to the even digit
    {"1234567", " 1234567 ", "1234567"},
    {"12345678", " 1.234568E+07 ", "1.234568E+07"},
    {"10000000", " 1E+07 ", "1E+07"},
    {"99999999", " 1E+08 ", "1E+08"},
    {"0.0000001", " .0000001 ", ".0000001"},
    {"0.00000001", " 1E-08 ", "1E-08"},
    {"0.1234567", " .1234567 ", ".1234567"},
    {"0.01234567", " 1.234567E-02 ", "1.234567E-02"},
    {"9.000999", " 9.001 ", "9.001"},  // N = 90009995 rounds up at the seventh digit
    {"1.5E+10", " 1.5E+10 ", "1.5E+10"},
    {"1E+20", " 1E+20 ", "1E+20"},
    {"1E-20", " 1E-20 ", "1E-20"},
    {"-1234566.5", "-1234567 ", "-1234567"},
    {"9999999.6", " 1E+07 ", "1E+07"},
    {"123.4567891", " 123.4568 ", "123.4568"},
    {"-0", " 0 ", "0"},
    {"-", " 0 ", "0"},
    {"1.7014117E38", " 1.701412E+38 ", "1.701412E+38"},
    {"2.938736E-39", " 2.938736E-39 ", "2.938736E-39"},
    {"-2.938736E-39", "-2.938736E-39 ", "-2.938736E-39"},
    {"1234567.4", " 1234567 ", "1234567"},
    {"9999999", " 9999999 ", "9999999"},
    {"0.5", " .5 ", ".5"},
    {"0.00001", " .00001 ", ".00001"},
    {"1E-07", " .0000001 ", ".0000001"},
    {"1.5E-07", " 1.5E-07 ", "1.5E-07"},
    {"12345.67", " 12345.67 ", "12345.67"},
    {"16777216", " 1.677722E+07 ", "1.677722E+07"},
    {"1E38", " 1E+38 ", "1E+38"},
    {"-123456789", "-1.234568E+08 ", "-1.234568E+08"},
};

TEST(NumberToText, WritesTheSignPositionAndSevenDigits) {
  for (const auto& c : kTextCases) {
    const Single value = typed(c.typed);
    // numberToText gives the sign position and digits without the trailing blank, which is added
    // here to match the screen column of the table.
    EXPECT_EQ(numberToText(value) + " ", c.screen) << c.typed;
    EXPECT_EQ(numberFileText(value), c.file) << c.typed;
  }
}

TEST(NumberToText, ComputedValuesAndTheEndsOfTheRange) {
  EXPECT_EQ(numberToText(Single()), " 0");
  // The largest value lies just under 2^127, about 1.7014118E+38, and rounds up to 1.701412E+38 at
  // seven digits. The written text is therefore larger than the value itself, which matters when
  // it is read back.
  EXPECT_EQ(numberToText(*Single::tryNearest(Single::kLargest)), " 1.701412E+38");
  EXPECT_EQ(numberToText(*Single::tryNearest(-Single::kLargest)), "-1.701412E+38");
  EXPECT_EQ(numberToText(*Single::tryNearest(Single::kSmallest)), " 2.938736E-39");
  EXPECT_EQ(numberFileText(*Single::tryNearest(-Single::kSmallest)), "-2.938736E-39");
  EXPECT_EQ(numberToText(*Single::tryNearest(0.1)), " .1");
  EXPECT_EQ(numberToText(Single::fromInt(200)), " 200");
  EXPECT_EQ(numberToText(Single::fromInt(-3)), "-3");
}

TEST(NumberToText, TotalsInExponentFormAndSumsThatStayPut) {
  // 12,000,000 + 345,000 + 678 = 12,345,678 is below 2^24, so the sum is exact and the rounding to
  // 1.234568E+07 happens only in the writing.
  Single total;
  for (int miles : {12'000'000, 345'000, 678})
    total = *Single::trySum(Single::fromInt(miles), total);
  EXPECT_EQ(numberToText(total), " 1.234568E+07");

  // 16,777,216 is 2^24, where neighbouring Singles lie 2 apart. Adding 1 lands halfway and goes
  // back to the even neighbour, so ten additions leave the value where it was.
  Single gross = Single::fromInt(16'777'216);
  for (int row = 0; row < 10; ++row) gross = *Single::trySum(Single::fromInt(1), gross);
  EXPECT_EQ(gross, Single::fromInt(16'777'216));
  EXPECT_EQ(numberToText(gross), " 1.677722E+07");

  // The first argument is the one subtracted from: 10 - 12.5 = -2.5.
  EXPECT_EQ(numberToText(*Single::tryDifference(typed("10"), typed("12.5"))), "-2.5");
}

TEST(NumberToText, TheLargestReadsBackAsOverflow) {
  // The saved text is 1.701412E+38, rounded up past the top of the range, so reading it overflows.
  // One step lower in the seventh digit, 1.701411E+38, is in range again.
  const std::string saved = numberFileText(*Single::tryNearest(Single::kLargest));
  EXPECT_TRUE(textToNumber(saved).overflow);
  EXPECT_FALSE(textToNumber("1.701411E+38").overflow);
}

// The end is the index just after the last character taken, and 0 when nothing was taken. For rows
// with overflow set, the value column is not compared.
struct ReadCase {
  const char* text;
  double value;
  std::size_t end;
  bool overflow;
  bool accepted;  // what a prompt for a number does with the whole line
};

// Blanks inside a number are skipped but those after it are not taken: "  -12.5  " ends at 7,
// behind the 5. Too small a number reads as zero without overflow, as 1E-40 does. The exponent is
// judged after subtracting the digits behind the point, even for zero digits: 000.000E42 gives 42
// - 3 = 39 and overflows, while .1E39 gives 38 and is read. An octal number can carry an exponent:
// &17E1 is 15 times 10, or 150.
const ReadCase kReadCases[] = {
    {"12.5", 12.5, 4, false, true},
    {"  -12.5  ", -12.5, 7, false, true},
    {"1 2 . 5", 12.5, 7, false, true},
    {"+.5", 0.5, 3, false, true},
    {"5.", 5, 2, false, true},
    {"1.25e1", 12.5, 6, false, true},
    {"125D-1", 12.5, 6, false, true},
    {"12.5!", 12.5, 5, false, true},
    {"&H1F", 31, 4, false, true},
    {"&17", 15, 3, false, true},
    {"", 0, 0, false, true},
    {"-", 0, 1, false, true},
    {"12,5", 12, 2, false, false},
    {"12.5.1", 12.5, 4, false, false},
    {"$12", 0, 0, false, false},
    {"1E39", 0, 4, true, false},
    {"2E38", 0, 4, true, false},
    {"0E39", 0, 4, true, false},
    {"1E-40", 0, 5, false, true},
    // The 16-bit patterns.
    {"&HFFFF", -1, 6, false, true},
    {"&H8000", -32768, 6, false, true},
    {"&H7FFF", 32767, 6, false, true},
    {"&h10000", 0, 7, true, false},
    {"&O777", 511, 5, false, true},
    {"&o17", 15, 4, false, true},
    {"&177777", -1, 7, false, true},
    {"&200000", 0, 7, true, false},
    {"& h 1 f", 31, 7, false, true},
    {"&", 0, 1, false, true},
    {"&H", 0, 2, false, true},
    {"&18", 1, 2, false, false},
    {"&HG", 0, 2, false, false},
    {"&H1F!", 31, 5, false, true},
    {"&17E1", 150, 5, false, true},
    // A sign ends the number in front of "&".
    {"-&H1F", 0, 1, false, false},
    {"+ &H1F", 0, 1, false, false},
    // Marks and exponents.
    {"12!E5", 12, 3, false, false},
    {"12#", 12, 3, false, true},
    {"12%", 12, 3, false, true},
    {"12E", 12, 3, false, true},
    {"12E+", 12, 4, false, true},
    {"12e-", 12, 4, false, true},
    {"1.5E 2", 150, 6, false, true},
    {"1d2", 100, 3, false, true},
    {"12X", 12, 2, false, false},
    {"X", 0, 0, false, false},
    {"--5", 0, 1, false, false},
    {"1\t2\n.5", 12.5, 6, false, true},
    {"12\t", 12, 2, false, false},  // only blanks may follow at a prompt
    // The limits of the decimal exponent as written.
    {"1E99999", 0, 7, true, false},
    {"1E-99999", 0, 8, false, true},
    {"000.000E42", 0, 10, true, false},
    {"000.000E39", 0, 10, false, true},  // 36 as written: zero
    {".1E39", 1e38, 5, false, true},
    {"100E37", 0, 6, true, false},
    {"1701412E32", 0, 10, true, false},
    {"1E-56", 0, 5, false, true},
    {"12345678901234567890E-56", 0, 24, false, true},  // 1.2E-37, yet below the limit
    {"1234567890123456789E-55", 1.2345678901234568e-37, 23, false, true},
    {"2.938735E-39", 0, 12, false, true},  // rounds below 2^-128
    {"-2.938736E-39", -2.938735877055719e-39, 13, false, true},
    {"16777217", 16777216, 8, false, true},
    {"16777219", 16777220, 8, false, true},
    {"-16777219", -16777220, 9, false, true},
};

TEST(TextToNumber, ReadsEveryForm) {
  for (const auto& c : kReadCases) {
    const NumberReading reading = textToNumber(c.text);
    EXPECT_EQ(reading.overflow, c.overflow) << c.text;
    if (!c.overflow) {
      // The expected double is rounded to a Single first, so both sides have the same precision.
      // The row for 16777219 already holds the rounded value, 16777220.
      const Single expected = *Single::tryNearest(c.value);
      EXPECT_EQ(reading.value, expected) << c.text << " gave " << reading.value.value();
    }
    EXPECT_EQ(reading.end, c.end) << c.text;
    EXPECT_EQ(acceptedAtPrompt(c.text), c.accepted) << c.text;
  }
}

// Plain numbers (a sign, digits, one point) are read in one pass; a blank in
// front, which the reader skips, takes them the long way: both agree, for
// short and long digit strings, leading and trailing zeros, signs and points.
TEST(TextToNumber, PlainNumbersReadAsTheLongWayReadsThem) {
  // A fixed seed gives the same texts on each run, so a failing one can be reproduced. The
  // unsigned multiplication wraps modulo 2^64 by definition.
  std::uint64_t state = 12345;
  auto next = [&state](int below) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    // The low bits of such a generator repeat quickly, so the upper 31 are used; they also fit an
    // int without turning negative. The argument must be above zero, as it is the divisor.
    return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(below));
  };
  std::vector<std::string> texts = {"", "-", "+", ".", "-.", "0", "-0", "0.0", "00012", "1.",
                                    ".5", "1234567", "12345678", "9999999", "0.0000000001",
                                    "0.00000000001", "1000000000", "10000000000", "3.4E+38"};
  for (int i = 0; i < 5000; ++i) {
    std::string text = next(3) == 0 ? "-" : next(5) == 0 ? "+" : "";
    const int digits = next(12);
    // The point is written only in front of a digit, so a draw of digits or digits + 1 leaves the
    // text without one. Texts ending in a point come from the fixed list above.
    const int point = next(digits + 2);
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      // Zeros are drawn about 40 percent of the time (1/3 + 2/3 * 1/10), which makes runs of
      // leading and trailing zeros common.
      text += static_cast<char>('0' + (next(3) == 0 ? 0 : next(10)));
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const NumberReading plain = textToNumber(text);
    const NumberReading longWay = textToNumber(" " + text);
    EXPECT_EQ(plain.value.value(), longWay.value.value()) << text;
    // Zero and negative zero compare equal, so the comparison above cannot tell them apart and the
    // sign bit is looked at separately.
    EXPECT_FALSE(plain.value.value() == 0 && std::signbit(plain.value.value())) << text;
    EXPECT_EQ(plain.overflow, longWay.overflow) << text;
    // The blank counts once something is taken.
    EXPECT_EQ(plain.end == 0 ? 0 : plain.end + 1, longWay.end) << text;
  }
}

TEST(TextToNumber, NeverGivesANegativeZero) {
  // The zeros arise in different ways: from zero digits, from no digits at all, and from -1E-40,
  // which is too small to hold.
  for (const char* text : {"-0", "-", "-0.000", "-1E-40", "-0E5", "-&"}) {
    EXPECT_FALSE(std::signbit(textToNumber(text).value.value())) << text;
  }
}

TEST(TextToNumber, StartsAtTheGivenPosition) {
  // The end counts from the front of the whole text, not from the start position: reading the 5 at
  // index 3 ends at 4. When nothing can be taken, the end equals the start.
  const NumberReading reading = textToNumber("12,5", 3);
  EXPECT_EQ(reading.value, Single::fromInt(5));
  EXPECT_EQ(reading.end, 4u);
  EXPECT_EQ(textToNumber("12,5", 2).end, 2u);
  EXPECT_EQ(textToNumber("12", 2).end, 2u);
}

TEST(TextToNumber, LongDigitStringsKeepTheirPlace) {
  const std::string ones(60, '1');
  EXPECT_EQ(numberToText(typed(ones + "E-40")), " 1.111111E+19");
  EXPECT_EQ(numberToText(typed("1" + std::string(60, '0') + "E-40")), " 1E+20");
  EXPECT_EQ(numberToText(typed("." + std::string(30, '0') + "1")), " 1E-31");
  EXPECT_EQ(numberToText(typed("0" + std::string(200, '0') + "7")), " 7");
  EXPECT_TRUE(textToNumber(std::string(300, '9')).overflow);
  EXPECT_TRUE(textToNumber("1" + std::string(150, '0') + "E-55").overflow);
  EXPECT_EQ(typed("." + std::string(300, '0') + "1"), Single());
  // Worked out in full this would be 1E+10, but the written exponent is judged first, and -140 is
  // below the limit that already turns 1E-56 into zero.
  EXPECT_EQ(typed("1" + std::string(150, '0') + "E-140"), Single());
  // The written exponent stops at 32,767 before the digits after the point count.
  EXPECT_EQ(numberToText(typed("." + std::string(32799, '0') + "1E99999")), " 1E-33");
  // The 1 stands at place 32,729 after the point, and 32,767 - 32,729 = 38. With one zero fewer
  // the exponent is 39 and overflows.
  EXPECT_EQ(numberToText(typed("." + std::string(32728, '0') + "1E99999")), " 1E+38");
  EXPECT_TRUE(textToNumber("." + std::string(32727, '0') + "1E99999").overflow);
  // Digits far beyond the nineteenth still decide a close call.
  EXPECT_EQ(typed("16777217" + std::string(40, '0')+ "1E-41"), Single::fromInt(16777218));
  // 16777217 lies halfway between two Singles. Alone it goes to the even one, 16777216; a single 1
  // forty-one places after the point tips it to 16777218.
  EXPECT_EQ(typed("16777217" + std::string(40, '0')+ "E-40"), Single::fromInt(16777216));
}

// The longest digit strings that still give a number in range, against the C
// library's correctly rounded reading.
TEST(TextToNumber, LongestDigitStringsInRange) {
  std::string digits;
  while (digits.size() < 94) digits += "1234567890";
  // The 94 digits with E-55 stand for about 1.23E+38, still under the limit near 1.70E+38.
  for (const std::string& text :
       {digits.substr(0, 94) + "E-55", digits.substr(0, 70) + "E-55", digits.substr(0, 38) + ".5",
        digits.substr(0, 60) + "E-55", "." + digits.substr(0, 20) + "E-35"}) {
    const NumberReading reading = textToNumber(text);
    ASSERT_FALSE(reading.overflow) << text;
    // A float has the same 24-bit precision, and widening it to double is exact, so the results
    // must match to the last bit.
    EXPECT_EQ(reading.value.value(), static_cast<double>(std::strtof(text.c_str(), nullptr)))
        << text;
  }
}

}  // namespace
}  // namespace oac
