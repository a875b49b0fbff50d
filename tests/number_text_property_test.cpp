// Number text against an exact decimal reference, over the whole range.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "console/number_text.h"
#include "tests/support/exact_decimal.h"

namespace oac {
namespace {

using testing::exactDecimal;
using testing::plainText;
using testing::referenceNumberText;

constexpr std::uint32_t kLowestSignificand = 1u << 23;
constexpr std::uint32_t kHighestSignificand = (1u << 24) - 1;
// significand x 2^binaryExponent covers the range with these exponents.
constexpr int kLowestExponent = -151;
constexpr int kHighestExponent = 103;

Single singleOf(bool negative, std::uint32_t significand, int binaryExponent) {
  const double magnitude = std::ldexp(static_cast<double>(significand), binaryExponent);
  return *Single::tryNearest(negative ? -magnitude : magnitude);
}

// Random significands for every exponent, with both ends of each binade.
template <typename Check>
void forSpreadOfSingles(std::uint64_t seed, int perExponent, Check check) {
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<std::uint32_t> significands(kLowestSignificand,
                                                            kHighestSignificand);
  for (int exponent = kLowestExponent; exponent <= kHighestExponent; ++exponent) {
    for (int i = 0; i < perExponent + 2; ++i) {
      const std::uint32_t significand = i == 0   ? kLowestSignificand
                                        : i == 1 ? kHighestSignificand
                                                 : significands(random);
      check((random() & 1) != 0, significand, exponent);
    }
  }
}

TEST(NumberTextProperty, MatchesTheExactDecimalSteps) {
  forSpreadOfSingles(0x5eed'0001, 40, [](bool negative, std::uint32_t significand, int exponent) {
    ASSERT_EQ(numberToText(singleOf(negative, significand, exponent)),
              referenceNumberText(negative, significand, exponent))
        << significand << " x 2^" << exponent;
  });
}

// The value of a saved text, checked exactly: the single read lies no further
// than half a step from the text's decimal value, a tie on the even side.
void expectNearestSingleToText(const std::string& text, Single read) {
  const testing::ExactDecimal written = testing::decimalOfText(text);
  int binaryExponent = 0;
  const double fraction = std::frexp(std::fabs(read.value()), &binaryExponent);
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
  const int step = binaryExponent - 24;
  // The half-way points to the neighbours; below a power of two the step halves.
  const testing::ExactDecimal up = exactDecimal(2 * significand + 1, step - 1);
  const testing::ExactDecimal down = significand == kLowestSignificand
                                         ? exactDecimal(4 * significand - 1, step - 2)
                                         : exactDecimal(2 * significand - 1, step - 1);
  const int belowUp = testing::compareExact(written, up);
  const int aboveDown = testing::compareExact(written, down);
  const bool even = significand % 2 == 0;
  EXPECT_TRUE(belowUp < 0 || (belowUp == 0 && even)) << text << " read as " << read.value();
  EXPECT_TRUE(aboveDown > 0 || (aboveDown == 0 && even)) << text << " read as " << read.value();
}

// A saved number loads as the value of its text. Seven digits do not always
// hold 24 bits: then the value read is another single, and where the seventh
// digit is finer than half its step, its text may come out one unit apart.
TEST(NumberTextProperty, FileTextReadsBackAsTheValueOfTheText) {
  int differing = 0;
  int total = 0;
  forSpreadOfSingles(0x5eed'0003, 40, [&](bool negative, std::uint32_t significand, int exponent) {
    const Single value = singleOf(negative, significand, exponent);
    const std::string saved = numberFileText(value);
    const NumberReading reading = textToNumber(saved);
    ASSERT_EQ(reading.end, saved.size()) << saved;
    if (reading.overflow) {
      // Only the texts of the very largest values stand beyond the range.
      ASSERT_EQ(saved, negative ? "-1.701412E+38" : "1.701412E+38");
      return;
    }
    ASSERT_EQ(reading.value.value() < 0, negative) << saved;
    expectNearestSingleToText(negative ? saved.substr(1) : saved, reading.value);
    ++total;
    const std::string again = numberFileText(reading.value);
    if (again != saved) {
      ++differing;
      EXPECT_EQ(testing::lastDigitDistance(saved, again), 1) << saved << " became " << again;
    }
  });
  EXPECT_LT(differing * 500, total) << "the text changes in more than a few cases";
}

// A decimal that lies exactly between two singles, and just either side of it.
TEST(TextToNumberProperty, HalfWayTextsGoToTheEvenSignificand) {
  std::mt19937_64 random(0x5eed'0004);
  std::uniform_int_distribution<std::uint32_t> significands(kLowestSignificand,
                                                            kHighestSignificand - 1);
  // Below 2^-53 these texts need digits past the lowest decimal exponent.
  for (int exponent = -53; exponent <= 102; ++exponent) {
    for (int i = 0; i < 12; ++i) {
      const std::uint32_t significand = significands(random);
      const testing::ExactDecimal half =
          exactDecimal(2 * std::uint64_t{significand} + 1, exponent - 1);
      const std::uint32_t even = significand % 2 == 0 ? significand : significand + 1;
      const auto expect = [&](const std::string& text, std::uint32_t expected) {
        const NumberReading reading = textToNumber(text);
        ASSERT_FALSE(reading.overflow) << text;
        ASSERT_EQ(reading.value, singleOf(false, expected, exponent)) << text;
        ASSERT_EQ(textToNumber("-" + text).value, singleOf(true, expected, exponent)) << text;
      };
      expect(plainText(half), even);
      // A little either side, far less than a step away.
      const int finer = half.exponent < 0 ? 1 : 12;
      const std::string offset = "E" + std::to_string(half.exponent - finer);
      std::string below = half.digits;
      below.back() = static_cast<char>(below.back() - 1);  // the last digit is not 0
      expect(below + std::string(finer, '9') + offset, significand);
      expect(half.digits + std::string(finer - 1, '0') + "1" + offset, significand + 1);
    }
  }
}

// Random decimal texts against the C library's correctly rounded reading, where
// a 32-bit float has the same 24 bits as a single.
TEST(TextToNumberProperty, MatchesCorrectlyRoundedReadingOfRandomTexts) {
  std::mt19937_64 random(0x5eed'0005);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const double lowestNormalFloat = std::ldexp(1.0, -126);
  for (int i = 0; i < 20000; ++i) {
    const int length = pick(1, 25);
    std::string digits;
    for (int d = 0; d < length; ++d) digits += static_cast<char>('0' + pick(0, 9));
    const int point = pick(0, length);
    const int written = pick(-45, 45);
    const std::string text =
        digits.substr(0, point) + "." + digits.substr(point) + "E" + std::to_string(written);
    const int decimalExponent = written - (length - point);
    const float reference = std::strtof(text.c_str(), nullptr);
    const NumberReading reading = textToNumber(text);
    if (decimalExponent > 38) {
      ASSERT_TRUE(reading.overflow) << text;
    } else if (decimalExponent < -55) {
      ASSERT_EQ(reading.value, Single()) << text;
    } else if (std::fabs(reference) > Single::kLargest) {
      ASSERT_TRUE(reading.overflow) << text;
    } else if (std::fabs(reference) >= lowestNormalFloat || reference == 0.0f) {
      ASSERT_FALSE(reading.overflow) << text;
      ASSERT_EQ(reading.value.value(), static_cast<double>(reference)) << text;
    }
  }
}

}  // namespace
}  // namespace oac

namespace oac {
namespace {

// Texts of up to seven digits with a power of ten of at most 10 either way, the
// form every typed and saved mileage takes, read on their own short path.
TEST(TextToNumberProperty, ShortTextsMatchTheCorrectlyRoundedReading) {
  std::mt19937_64 random(0x5eed'0007);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int i = 0; i < 200000; ++i) {
    const int length = pick(1, 7);
    std::string digits(1, static_cast<char>('1' + pick(0, 8)));
    for (int d = 1; d < length; ++d) digits += static_cast<char>('0' + pick(0, 9));
    const std::string text = digits + "E" + std::to_string(pick(-10, 10));
    ASSERT_EQ(textToNumber(text).value.value(),
              static_cast<double>(std::strtof(text.c_str(), nullptr)))
        << text;
  }
}

// Exactly half way between two singles: the one with the even significand.
TEST(TextToNumberProperty, ShortTextsHalfWayGoToTheEvenSignificand) {
  EXPECT_EQ(textToNumber("3355445E1").value.value(), 33554448.0);  // 2 x 16777225: down to even
  EXPECT_EQ(textToNumber("3355447E1").value.value(), 33554472.0);  // 2 x 16777235: up to even
  EXPECT_EQ(textToNumber("-3355445E1").value.value(), -33554448.0);
}

}  // namespace
}  // namespace oac
