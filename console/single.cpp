#include "console/single.h"

#include <cmath>

#include "console/failures.h"

namespace oac {

std::optional<Single> Single::tryNearest(double value) {
  // Well inside the range a float has the same 24 bits of significand, and the
  // conversion rounds to the nearest with ties to even, as below.
  const double size = std::fabs(value);
  if (size >= 0x1p-120 && size < 0x1p120)
    return Single(static_cast<double>(static_cast<float>(value)));
  if (!std::isfinite(value)) return std::nullopt;
  if (value == 0.0) return Single();
  int exponent = 0;
  const double fraction = std::frexp(value, &exponent);  // 0.5 <= |fraction| < 1
  // The significand as a whole number of 24 bits and what lies below it; both
  // parts are exact in a double, so the tie test is exact too.
  const double scaled = std::ldexp(std::fabs(fraction), 24);
  double significand = std::floor(scaled);
  const double below = scaled - significand;
  if (below > 0.5 || (below == 0.5 && std::fmod(significand, 2.0) != 0.0)) significand += 1.0;
  const double magnitude = std::ldexp(significand, exponent - 24);
  if (magnitude > kLargest) return std::nullopt;
  if (magnitude < kSmallest) return Single();
  return Single(value < 0 ? -magnitude : magnitude);
}

Single Single::nearest(double value) {
  if (const auto rounded = tryNearest(value)) return *rounded;
  reportFailure(FailureCode::Overflow);
}

Single Single::fromInt(int value) { return *tryNearest(static_cast<double>(value)); }

// The sum of two singles rounded to a double's 53 bits and then to 24 is the
// exact sum rounded once to 24 bits, since 53 >= 2 x 24 + 2.
std::optional<Single> Single::trySum(Single a, Single b) { return tryNearest(a.value_ + b.value_); }

std::optional<Single> Single::tryDifference(Single a, Single b) {
  return tryNearest(a.value_ - b.value_);
}

Single operator+(Single a, Single b) {
  if (const auto sum = Single::trySum(a, b)) return *sum;
  reportFailure(FailureCode::Overflow);
}

Single operator-(Single a, Single b) {
  if (const auto difference = Single::tryDifference(a, b)) return *difference;
  reportFailure(FailureCode::Overflow);
}

}  // namespace oac
