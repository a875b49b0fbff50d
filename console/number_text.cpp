#include "console/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "console/wide_unsigned.h"

namespace oac {
namespace {

// The smallest k for which 10^k >= 2^t. t x log10(2) is never a whole number
// for t != 0, so k is its floor plus one; 78913 / 2^18 is log10(2) close enough
// for every t a single can need.
int smallestPowerOfTenAtLeast(int t) {
  if (t == 0) return 0;
  return ((t * 78913) >> 18) + 1;
}

using Unsigned128 = unsigned __int128;

constexpr auto kPowersOfFive = [] {
  std::array<Unsigned128, 41> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
  return powers;
}();

// significand x 5^k x 2^shift to the nearest whole number, a tie to the even
// one. (Such a tie never falls on the digit that the seven-digit rounding
// looks at, but N is formed as it is defined.) Up to 5^40 every part fits in
// 128 bits; only the smallest magnitudes need more.
std::uint32_t nearestScaledWhole(std::uint64_t significand, int k, int shift) {
  if (k >= 0 && k <= 40) {
    // Numbers below 2^25, the usual ones: the divisor is a power of two, so
    // the quotient and the rest are shifted out instead of divided.
    const Unsigned128 dividend = significand * kPowersOfFive[k];
    if (shift >= 0) return static_cast<std::uint32_t>(dividend << shift);
    const int bits = -shift;
    auto whole = static_cast<std::uint32_t>(dividend >> bits);
    const Unsigned128 rest = dividend & ((Unsigned128{1} << bits) - 1);
    const Unsigned128 half = Unsigned128{1} << (bits - 1);
    if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    return whole;
  }
  if (k < 0) {
    Unsigned128 dividend = significand;
    Unsigned128 divisor = kPowersOfFive[-k];
    if (shift >= 0) dividend <<= shift; else divisor <<= -shift;
    auto whole = static_cast<std::uint32_t>(dividend / divisor);
    const Unsigned128 twiceRest = (dividend % divisor) * 2;
    if (twiceRest > divisor || (twiceRest == divisor && (whole & 1) != 0)) ++whole;
    return whole;
  }
  WideUnsigned<6> dividend(significand);
  WideUnsigned<6> divisor(1);
  dividend.multiplyByPowerOfFive(k);
  divisor.shiftLeft(-shift);  // k > 40 only for magnitudes below 2^-107
  return static_cast<std::uint32_t>(nearestQuotient(dividend, divisor, 29));
}

}  // namespace

std::size_t writeNumberText(Single number, char* out) {
  const double v = number.value();
  if (v == 0.0) {
    out[0] = ' ';
    out[1] = '0';
    return 2;
  }
  char* p = out;
  *p++ = v < 0 ? '-' : ' ';

  // v = significand x 2^(binaryExponent - 24), 2^23 <= significand < 2^24,
  // read from the double's fields: every single is a normal double whose
  // lowest 29 significand bits are 0.
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const int binaryExponent = static_cast<int>((bits >> 52) & 0x7ff) - 1022;
  constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
  const std::uint64_t significand = ((bits & (kHiddenBit - 1)) | kHiddenBit) >> 29;

  // N = v x 10^k rounded to the nearest whole number, formed exactly as
  // significand x 5^k x 2^shift; it lies between 2^24 and 10 x 2^25.
  const int k = smallestPowerOfTenAtLeast(25 - binaryExponent);
  const std::uint32_t n = nearestScaledWhole(significand, k, binaryExponent - 24 + k);

  // Seven digits, the half going up; then no trailing zeros. N has eight or
  // nine digits, so seven are kept; a carry out of the first digit leaves
  // 10000000, which is 1000000 one place further up.
  const int dropped = n >= 100'000'000 ? 2 : 1;
  std::uint32_t kept = dropped == 2 ? (n + 50) / 100 : (n + 5) / 10;
  int lastExponent = dropped - k;  // the power of ten of the last kept digit
  if (kept == 10'000'000) {
    kept = 1'000'000;
    ++lastExponent;
  }
  // The seven digits in two halves that are worked out side by side.
  char digits[7];
  std::uint32_t high = kept / 10'000;
  std::uint32_t low = kept % 10'000;
  for (int i = 6; i >= 3; --i, low /= 10) digits[i] = static_cast<char>('0' + low % 10);
  for (int i = 2; i >= 0; --i, high /= 10) digits[i] = static_cast<char>('0' + high % 10);
  int count = 7;
  while (digits[count - 1] == '0') {  // the first digit is never 0
    --count;
    ++lastExponent;
  }

  const int beforePoint = count + lastExponent;
  if (lastExponent >= -7 && beforePoint <= 7) {
    if (beforePoint >= count) {
      for (int i = 0; i < count; ++i) *p++ = digits[i];
      for (int i = count; i < beforePoint; ++i) *p++ = '0';
    } else if (beforePoint > 0) {
      for (int i = 0; i < beforePoint; ++i) *p++ = digits[i];
      *p++ = '.';
      for (int i = beforePoint; i < count; ++i) *p++ = digits[i];
    } else {
      *p++ = '.';
      for (int i = beforePoint; i < 0; ++i) *p++ = '0';
      for (int i = 0; i < count; ++i) *p++ = digits[i];
    }
  } else {
    *p++ = digits[0];
    if (count > 1) {
      *p++ = '.';
      for (int i = 1; i < count; ++i) *p++ = digits[i];
    }
    const int power = beforePoint - 1;
    const int magnitude = power < 0 ? -power : power;  // 39 at most
    *p++ = 'E';
    *p++ = power < 0 ? '-' : '+';
    *p++ = static_cast<char>('0' + magnitude / 10);
    *p++ = static_cast<char>('0' + magnitude % 10);
  }
  return static_cast<std::size_t>(p - out);
}

namespace {

// Walks the text, passing over blanks, tabs and LFs in front of each character
// it looks at; end is just after the last character taken.
class NumberScanner {
 public:
  NumberScanner(std::string_view text, std::size_t start)
      : text_(text), next_(start), end_(start) {}

  // The next character that is not skipped, in capitals; -1 at the end.
  int peek() {
    while (next_ < text_.size() && isSkipped(text_[next_])) ++next_;
    if (next_ >= text_.size()) return -1;
    const int c = static_cast<unsigned char>(text_[next_]);
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
  }

  void take() { end_ = ++next_; }

  std::size_t end() const { return end_; }

 private:
  static bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

  std::string_view text_;
  std::size_t next_;
  std::size_t end_;
};

int digitValue(int c, int base) {
  int value = 99;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// The significant digits of the number (leading zeros dropped) as typed.
// Beyond the room kept here the number is far past either end of the range,
// which the digit count alone decides.
class SignificantDigits {
 public:
  static constexpr int kRoom = 100;

  void push(int digit) {
    if (count_ == 0 && digit == 0) return;
    if (count_ < kRoom) digits_[count_] = static_cast<std::uint8_t>(digit);
    ++count_;
  }
  void pushWhole(std::uint32_t value) {
    char text[12];
    int length = 0;
    for (; value != 0; value /= 10) text[length++] = static_cast<char>(value % 10);
    while (length-- > 0) push(text[length]);
  }

  int count() const { return count_; }
  std::uint8_t operator[](int i) const { return digits_[i]; }

 private:
  std::uint8_t digits_[kRoom] = {};
  int count_ = 0;
};

struct Rounded {
  Single value;
  bool overflow = false;
};

// The common case, as typed and saved: at most seven digits (below 2^24) and a
// power of ten of at most 10 either way (5^10 is below 2^24). Both are exact
// singles, and their product or quotient rounded to double and then to single
// is the nearest single: double holds more than twice single's bits plus two.
// Nothing for any other.
std::optional<Rounded> nearestOfFewDigits(std::uint32_t whole, int count, int decimalExponent,
                                          bool negative) {
  if (count > 7 || decimalExponent < -10 || decimalExponent > 10) return std::nullopt;
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5,
                                            1e6, 1e7, 1e8, 1e9, 1e10};
  const double magnitude = decimalExponent >= 0 ? whole * kPowersOfTen[decimalExponent]
                                                : whole / kPowersOfTen[-decimalExponent];
  return Rounded{*Single::tryNearest(negative ? -magnitude : magnitude)};
}

// A number as a save writes it, and as it is mostly typed: a sign, digits and
// one point, from start to the end of the text, nothing skipped, of few digits.
// Nothing for any other text, which the scanner reads.
std::optional<NumberReading> plainNumber(std::string_view text, std::size_t start) {
  std::size_t at = start;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  std::uint32_t whole = 0;
  int count = 0;  // significant digits: leading zeros are none
  int decimalExponent = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      if (count > 0 || c != '0') {
        if (++count > 7) return std::nullopt;
        whole = whole * 10 + static_cast<std::uint32_t>(c - '0');
      }
      if (point) --decimalExponent;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (count == 0) return NumberReading{Single(), at, false};
  const auto rounded = nearestOfFewDigits(whole, count, decimalExponent, negative);
  if (!rounded) return std::nullopt;
  return NumberReading{rounded->value, at, rounded->overflow};
}

// The digits times 10^decimalExponent, rounded to the nearest single.
Rounded nearestSingle(const SignificantDigits& digits, int decimalExponent, bool negative) {
  // Limits on the decimal exponent as written, even for a number of zeros.
  if (decimalExponent > 38) return {Single(), true};
  if (decimalExponent < -55) return {};
  const int count = digits.count();
  if (count == 0) return {};
  // 10^(count - 1 + e) <= value < 10^(count + e).
  if (count - 1 + decimalExponent > 38) return {Single(), true};  // at least 1E+39
  if (count + decimalExponent < -39) return {};                     // below 1E-40
  if (count <= 7) {
    std::uint32_t whole = 0;
    for (int i = 0; i < count; ++i) whole = whole * 10 + digits[i];
    if (const auto rounded = nearestOfFewDigits(whole, count, decimalExponent, negative))
      return *rounded;
  }
  // Now count <= 94 and the value lies between 1E-40 and 1E+39: 512 bits hold
  // every step below.
  using Wide = WideUnsigned<16>;
  Wide numerator;
  for (int i = 0; i < count; ++i) numerator.multiplyBy(10).add(digits[i]);
  Wide denominator(1);
  if (decimalExponent >= 0) {
    numerator.multiplyByPowerOfTen(decimalExponent);
  } else {
    denominator.multiplyByPowerOfTen(-decimalExponent);
  }
  // Scale by 2^scale so that the quotient lies between 2^23 and 2^24.
  int scale = 23 - (numerator.bitLength() - denominator.bitLength());
  Wide scaledNumerator;
  Wide scaledDenominator;
  const auto applyScale = [&] {
    scaledNumerator = numerator;
    scaledDenominator = denominator;
    if (scale >= 0) scaledNumerator.shiftLeft(scale); else scaledDenominator.shiftLeft(-scale);
  };
  applyScale();
  Wide lowest = scaledDenominator;
  if (compare(scaledNumerator, lowest.shiftLeft(23)) < 0) {
    ++scale;
    applyScale();
  }
  const auto significand = nearestQuotient(scaledNumerator, scaledDenominator, 24);
  const double magnitude = std::ldexp(static_cast<double>(significand), -scale);
  const auto value = Single::tryNearest(negative ? -magnitude : magnitude);
  if (!value) return {Single(), true};
  return {*value};
}

}  // namespace

std::string numberToText(Single number) {
  char text[kNumberTextRoom];
  return std::string(text, writeNumberText(number, text));
}

std::string numberFileText(Single number) {
  char text[kNumberTextRoom];
  return std::string(text, writeNumberFileText(number, text));
}

std::size_t writeNumberFileText(Single number, char* out) {
  const std::size_t length = writeNumberText(number, out);
  if (out[0] != ' ') return length;
  for (std::size_t i = 1; i < length; ++i) out[i - 1] = out[i];
  return length - 1;
}

NumberReading textToNumber(std::string_view text, std::size_t start) {
  if (const auto plain = plainNumber(text, start)) return *plain;
  NumberScanner scanner(text, start);
  SignificantDigits digits;
  bool negative = false;
  int decimalExponent = 0;

  if (scanner.peek() == '&') {
    // A 16-bit pattern in base 16 or 8; the top bit makes it negative.
    scanner.take();
    int base = 8;
    if (scanner.peek() == 'H') {
      scanner.take();
      base = 16;
    } else if (scanner.peek() == 'O') {
      scanner.take();
    }
    std::uint32_t pattern = 0;
    bool tooWide = false;
    for (int d; (d = digitValue(scanner.peek(), base)) >= 0;) {
      scanner.take();
      pattern = pattern * base + d;
      if (pattern > 0xFFFF) {
        tooWide = true;
        pattern &= 0xFFFF;
      }
    }
    if (tooWide) return {Single(), scanner.end(), true};
    negative = (pattern & 0x8000) != 0;
    digits.pushWhole(negative ? 0x10000 - pattern : pattern);
  } else {
    const int sign = scanner.peek();
    if (sign == '-' || sign == '+') {
      scanner.take();
      negative = sign == '-';
    }
    // After a sign an "&" is no digit: the number ends in front of it.
    bool point = false;
    for (;;) {
      const int c = scanner.peek();
      if (c >= '0' && c <= '9') {
        scanner.take();
        digits.push(c - '0');
        if (point) --decimalExponent;
      } else if (c == '.' && !point) {
        scanner.take();
        point = true;
      } else {
        break;
      }
    }
  }

  const int mark = scanner.peek();
  if (mark == '!' || mark == '#' || mark == '%') {
    scanner.take();
  } else if (mark == 'E' || mark == 'D') {
    scanner.take();
    const int sign = scanner.peek();
    if (sign == '-' || sign == '+') scanner.take();
    int exponent = 0;
    for (int c; (c = scanner.peek()) >= '0' && c <= '9';) {
      scanner.take();
      exponent = std::min(exponent * 10 + (c - '0'), 32767);
    }
    decimalExponent += sign == '-' ? -exponent : exponent;
  }

  const Rounded rounded = nearestSingle(digits, decimalExponent, negative);
  return {rounded.value, scanner.end(), rounded.overflow};
}

}  // namespace oac
