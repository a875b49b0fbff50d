#include "console/single.h"

#include "console/failures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace oac {
namespace {

double powerOfTwo(int exponent) { return std::ldexp(1.0, exponent); }

Single exactly(double value) {
  const auto single = Single::tryNearest(value);
  EXPECT_TRUE(single.has_value()) << value;
  EXPECT_EQ(single->value(), value) << "not a single: " << value;
  return *single;
}

struct RoundingCase {
  double value;
  double rounded;
};

// 24 bits of significand at every magnitude, the tie going to the even one.
const RoundingCase kRoundingCases[] = {
    {16777217.0, 16777216.0},                    // tie, 2^24 is even
    {16777219.0, 16777220.0},                    // tie, ...218 is odd
    {16777218.5, 16777218.0},                    // below the half
    {16777219.5, 16777220.0},                    // above the half
    {1.0 + powerOfTwo(-24), 1.0},                // tie below 1 + 2^-23
    {1.0 + 3 * powerOfTwo(-24), 1.0 + powerOfTwo(-22)},
    {-(1.0 + 3 * powerOfTwo(-24)), -(1.0 + powerOfTwo(-22))},
    {0.1, 0.100000001490116119384765625},
    // Between 2^-128 and 2^-126 every bit is kept, unlike a 32-bit float.
    {powerOfTwo(-127) + powerOfTwo(-150), powerOfTwo(-127) + powerOfTwo(-150)},
    {powerOfTwo(-128) * (1 + powerOfTwo(-23)), powerOfTwo(-128) * (1 + powerOfTwo(-23))},
    {powerOfTwo(-128) * (1 + powerOfTwo(-24)), powerOfTwo(-128)},
    {powerOfTwo(-128) * (1 + 3 * powerOfTwo(-24)), powerOfTwo(-128) * (1 + powerOfTwo(-22))},
    // Below 2^-128 nothing is left, unless rounding reaches 2^-128.
    {powerOfTwo(-129), 0.0},
    {-powerOfTwo(-129) * 1.999, 0.0},
    {powerOfTwo(-128) * (1 - powerOfTwo(-25)), powerOfTwo(-128)},
    {powerOfTwo(-128) * (1 - powerOfTwo(-24)), 0.0},
    {1e-300, 0.0},
    // Up to the largest single and the values that round down to it.
    {Single::kLargest, Single::kLargest},
    {-Single::kLargest, -Single::kLargest},
    {Single::kLargest + powerOfTwo(101), Single::kLargest},
    {1.7014117e38, Single::kLargest},
};

TEST(Single, RoundsToTwentyFourBitsTiesToEven) {
  for (const auto& c : kRoundingCases) {
    const auto single = Single::tryNearest(c.value);
    ASSERT_TRUE(single.has_value()) << c.value;
    EXPECT_EQ(single->value(), c.rounded) << std::hexfloat << c.value;
  }
}

// The nearest value of 24 significant bits, a tie to the even one, from the
// two candidates around the magnitude; both steps are exact in a double.
double nearestOfTwentyFourBits(double value) {
  const double magnitude = std::fabs(value);
  const double step = std::ldexp(1.0, std::ilogb(magnitude) - 23);
  const double down = std::floor(magnitude / step) * step;
  const double up = down + step;
  const double below = magnitude - down;
  const double above = up - magnitude;
  const bool downIsEven = std::fmod(down / step, 2.0) == 0.0;
  const double nearest = below < above ? down : above < below ? up : downIsEven ? down : up;
  return value < 0 ? -nearest : nearest;
}

// Random doubles in every binade from below 2^-128 to beyond the largest, and
// the exact half-way points between neighbouring singles.
TEST(Single, RoundsLikeTheDefinitionAcrossTheRange) {
  std::mt19937_64 random(0x5eed'0005);
  std::uniform_int_distribution<std::uint64_t> significands(std::uint64_t{1} << 52,
                                                            (std::uint64_t{1} << 53) - 1);
  std::uniform_int_distribution<std::uint32_t> singleSignificands(1u << 23, (1u << 24) - 1);
  for (int exponent = -131; exponent <= 128; ++exponent) {
    for (int i = 0; i < 2000; ++i) {
      const bool halfWay = i % 4 == 0;
      const double magnitude =
          halfWay ? std::ldexp(2.0 * singleSignificands(random) + 1, exponent - 24)
                  : std::ldexp(static_cast<double>(significands(random)), exponent - 52);
      const double value = (random() & 1) != 0 ? -magnitude : magnitude;
      const double nearest = nearestOfTwentyFourBits(value);
      const auto single = Single::tryNearest(value);
      if (std::fabs(nearest) > Single::kLargest) {
        EXPECT_FALSE(single.has_value()) << std::hexfloat << value;
      } else if (std::fabs(nearest) < Single::kSmallest) {
        ASSERT_TRUE(single.has_value()) << std::hexfloat << value;
        EXPECT_EQ(single->value(), 0.0) << std::hexfloat << value;
        EXPECT_FALSE(std::signbit(single->value())) << std::hexfloat << value;
      } else {
        ASSERT_TRUE(single.has_value()) << std::hexfloat << value;
        EXPECT_EQ(single->value(), nearest) << std::hexfloat << value;
      }
    }
  }
}

TEST(Single, TheRangeEndsAtTheLargest) {
  EXPECT_EQ(Single::kLargest, (1 - powerOfTwo(-24)) * powerOfTwo(127));
  EXPECT_EQ(Single::kSmallest, powerOfTwo(-128));
  for (double beyond :
       {Single::kLargest + powerOfTwo(102),  // the tie goes up to 2^127
        powerOfTwo(127), -powerOfTwo(127), 1e39, 1.701412e38, HUGE_VAL, std::nan("")}) {
    EXPECT_FALSE(Single::tryNearest(beyond).has_value()) << beyond;
  }
}

TEST(Single, NeverHoldsANegativeZero) {
  for (double zero : {-0.0, -powerOfTwo(-129), -1e-300}) {
    const auto single = Single::tryNearest(zero);
    ASSERT_TRUE(single.has_value());
    EXPECT_FALSE(std::signbit(single->value())) << zero;
  }
  const Single a = exactly(-2.5);
  EXPECT_FALSE(std::signbit(Single::trySum(a, exactly(2.5))->value()));
  EXPECT_FALSE(std::signbit(Single::tryDifference(a, a)->value()));
}

TEST(Single, FromIntIsExactBelowTwoToTheTwentyFour) {
  EXPECT_EQ(Single::fromInt(0).value(), 0.0);
  EXPECT_EQ(Single::fromInt(200).value(), 200.0);
  EXPECT_EQ(Single::fromInt(-16777215).value(), -16777215.0);
  EXPECT_EQ(Single::fromInt(16777217).value(), 16777216.0);
  EXPECT_EQ(Single::fromInt(2147483647).value(), 2147483648.0);
}

TEST(Single, SumsAndDifferencesRoundOnce) {
  const Single big = exactly(16777216);
  const Single one = exactly(1);
  // A running total that starts at 2^24 never moves by adding ones.
  Single total = big;
  for (int i = 0; i < 100; ++i) total = *Single::trySum(one, total);
  EXPECT_EQ(total.value(), 16777216.0);
  EXPECT_EQ(Single::trySum(exactly(16777218), one)->value(), 16777220.0);
  EXPECT_EQ(Single::trySum(exactly(0.1f), exactly(0.2f))->value(),
            static_cast<double>(0.1f + 0.2f));
  EXPECT_EQ(Single::tryDifference(big, one)->value(), 16777215.0);
  // Far apart: the small one only counts through the rounding.
  EXPECT_EQ(Single::trySum(exactly(1), exactly(powerOfTwo(-128)))->value(), 1.0);
  const double justAboveHalf = powerOfTwo(-24) + powerOfTwo(-40);
  EXPECT_EQ(Single::trySum(exactly(1), exactly(justAboveHalf))->value(), 1.0 + powerOfTwo(-23));
  // A difference below 2^-128 is 0.
  const Single small = exactly(powerOfTwo(-128) * 1.5);
  EXPECT_EQ(Single::tryDifference(small, exactly(powerOfTwo(-128)))->value(), 0.0);
}

TEST(Single, SumsBeyondTheLargestOverflow) {
  const Single largest = exactly(Single::kLargest);
  // Half a step above the largest: the tie goes to the even 2^127.
  EXPECT_FALSE(Single::trySum(largest, exactly(powerOfTwo(102))).has_value());
  EXPECT_FALSE(Single::trySum(largest, largest).has_value());
  EXPECT_FALSE(Single::tryDifference(exactly(-Single::kLargest), largest).has_value());
  EXPECT_EQ(Single::trySum(largest, exactly(powerOfTwo(101)))->value(), Single::kLargest);
  EXPECT_EQ(Single::tryDifference(largest, largest)->value(), 0.0);
}

TEST(Single, OverflowOfTheProgramsArithmeticIsFatal) {
  const Single largest = exactly(Single::kLargest);
  const auto expectOverflow = [](auto operation) {
    try {
      operation();
      ADD_FAILURE() << "no failure";
    } catch (const FatalFailure& failure) {
      EXPECT_EQ(failure.code, FailureCode::Overflow);
    }
  };
  expectOverflow([&] { (void)(largest + largest); });
  expectOverflow([&] { (void)(exactly(-Single::kLargest) - largest); });
  expectOverflow([] { (void)Single::nearest(1e39); });
  EXPECT_EQ((largest - largest).value(), 0.0);
  EXPECT_EQ((exactly(16777216) + exactly(1)).value(), 16777216.0);
  EXPECT_EQ(Single::nearest(-2.5).value(), -2.5);
}

TEST(Single, OrdersByValue) {
  EXPECT_LT(exactly(-1), exactly(0));
  EXPECT_LE(exactly(2), exactly(2));
  EXPECT_GT(exactly(200), exactly(199));
}

}  // namespace
}  // namespace oac
