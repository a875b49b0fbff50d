#pragma once
// An exact decimal reference for number text, built on digit strings and kept
// apart from the program's own arithmetic: a single's value is a whole number
// times a power of two, and that always has a finite decimal expansion.

#include <cstdint>
#include <string>

namespace oac::testing {

// digits (most significant first, no leading zero) x 10^exponent; zero is "".
struct ExactDecimal {
  std::string digits;
  int exponent = 0;
};

// wholeNumber x 2^binaryExponent, exactly.
ExactDecimal exactDecimal(std::uint64_t wholeNumber, int binaryExponent);

// The written form of an exact decimal that reads back as exactly that value:
// its digits and an "E" exponent, e.g. "15E-1".
std::string plainText(const ExactDecimal& value);

// The value of a number text without its sign: digits, at most one point and
// an optional "E" with a signed power, as numberToText writes them.
ExactDecimal decimalOfText(const std::string& text);

// The order of two values that are not negative: -1, 0 or 1.
int compareExact(const ExactDecimal& a, const ExactDecimal& b);

// How many units of the seventh significant digit lie between two number texts.
long long lastDigitDistance(const std::string& a, const std::string& b);

// The number text of significand x 2^binaryExponent (negative when asked),
// worked out step by step on the exact decimal digits: a sign position, N
// rounded to the nearest whole number, seven digits half up, no trailing zeros,
// fixed or exponent form.
std::string referenceNumberText(bool negative, std::uint32_t significand, int binaryExponent);

}  // namespace oac::testing
