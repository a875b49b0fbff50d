#include "console/single.h"

#include "console/failures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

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

// The nearest of 24 bits, ties to even, worked out bit by bit.
double roundedTo24Bits(double value) {
  int exponent = 0;
  const double scaled = std::ldexp(std::frexp(value, &exponent), 24);
  double whole = std::trunc(scaled);
  const double below = std::fabs(scaled - whole);
  if (below > 0.5 || (below == 0.5 && std::fmod(whole, 2.0) != 0.0))
    whole += std::copysign(1.0, value);
  return std::ldexp(whole, exponent - 24);
}

TEST(Single, RoundsTheSameAtEveryMagnitudeAndAtTheTies) {
  std::uint64_t state = 0x9e3779b97f4a7c15u;
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    // A significand of 24 bits and a half (a tie), or of 53 bits, at any
    // magnitude from 2^-127 to 2^126.
    const bool tie = i % 2 == 0;
    const double significand =
        tie ? static_cast<double>((state >> 40) | (1u << 23)) + 0.5
            : static_cast<double>((state >> 11) | (1ull << 52)) * powerOfTwo(-29);
    const int exponent = static_cast<int>(state % 253) - 127 - 24;
    const double value = std::ldexp((state & 1) != 0 ? -significand : significand, exponent);
    const auto single = Single::tryNearest(value);
    ASSERT_TRUE(single.has_value()) << std::hexfloat << value;
    EXPECT_EQ(single->value(), roundedTo24Bits(value)) << std::hexfloat << value;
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
