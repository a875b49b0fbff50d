#pragma once
// The single-precision number: a sign, a 24-bit significand and a base-2
// exponent. Magnitudes run from 2^-128 to (1 - 2^-24) x 2^127 with full 24-bit
// precision all the way down; every result is rounded to nearest, ties to even;
// a result below 2^-128 becomes 0; one above the largest is "Overflow".

#include <compare>
#include <optional>

namespace oac {

class Single {
 public:
  constexpr Single() = default;

  // The nearest single to an exact (or double-rounded-safe) value; nothing when
  // the magnitude rounds above the largest single. The range is judged on the
  // rounded magnitude: a value that rounds up to 2^-128 is kept.
  static std::optional<Single> tryNearest(double value);
  // As tryNearest, but an overflow is the fatal failure "Overflow".
  static Single nearest(double value);
  // Whole numbers of counters; exact below 2^24.
  static Single fromInt(int value);

  // Sum and difference rounded to single; nothing when they overflow.
  static std::optional<Single> trySum(Single a, Single b);
  static std::optional<Single> tryDifference(Single a, Single b);

  constexpr double value() const { return value_; }

  friend Single operator+(Single a, Single b);  // fatal "Overflow" past the range
  friend Single operator-(Single a, Single b);
  friend constexpr bool operator==(Single a, Single b) { return a.value_ == b.value_; }
  friend constexpr std::partial_ordering operator<=>(Single a, Single b) {
    return a.value_ <=> b.value_;
  }

  static constexpr double kLargest = 1.7014117331926443e38;  // (1 - 2^-24) x 2^127
  static constexpr double kSmallest = 2.938735877055719e-39;  // 2^-128

 private:
  explicit constexpr Single(double value) : value_(value) {}
  double value_ = 0.0;  // always a value the format can hold; never -0
};

}  // namespace oac
