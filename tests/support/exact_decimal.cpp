/*
 * Does decimal arithmetic without rounding on strings of digits, to give tests a reference for how
 * a 24-bit number is printed. A value is a digit string times a power of ten, without a sign; zero
 * has no digits. exactDecimal turns a whole number times a power of two into this form, and
 * referenceNumberText scales, rounds and lays out its result as text. The other functions read
 * such texts back, compare them and measure how far apart two are in the seventh digit.
 */
#include "tests/support/exact_decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace oac::testing {
namespace {

// digits x factor, in place; factor below 2^32.
void multiplyDigits(std::string& digits, std::uint64_t factor) {
  // The carry stays below the factor, so with a factor below 2^32 the product fits easily in 64
  // bits.
  std::uint64_t carry = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    const std::uint64_t product = static_cast<std::uint64_t>(*it - '0') * factor + carry;
    *it = static_cast<char>('0' + product % 10);
    carry = product / 10;
  }
  // What is left of the carry goes in front, lowest digit first: 75 x 16 leaves 12 here and ends
  // as 1200.
  while (carry != 0) {
    digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
    carry /= 10;
  }
}

// Adds one to the last digit, carrying leftwards; may lengthen the string.
void incrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The smallest k with 10^k >= 2^t, by the length of 2^t's decimal digits.
int smallestPowerOfTenAtLeastPowerOfTwo(int t) {
  const ExactDecimal power = exactDecimal(1, t);
  const int length = static_cast<int>(power.digits.size());
  // A power of ten needs one less: 2^0 = 1 gives k = 0, while 2^4 = 16 has two digits and gives k
  // = 2.
  const bool isPowerOfTen = power.digits == "1";
  return isPowerOfTen ? length - 1 + power.exponent : length + power.exponent;
}

}  // namespace

ExactDecimal exactDecimal(std::uint64_t wholeNumber, int binaryExponent) {
  ExactDecimal result;
  if (wholeNumber == 0) return result;
  result.digits = std::to_string(wholeNumber);
  if (binaryExponent >= 0) {
    for (int left = binaryExponent; left > 0; left -= 16) {
      multiplyDigits(result.digits, std::uint64_t{1} << std::min(left, 16));
    }
  } else {
    // x 2^-n = x 5^n / 10^n
    std::uint64_t fives[14] = {1};
    for (int i = 1; i < 14; ++i) fives[i] = fives[i - 1] * 5;
    for (int left = -binaryExponent; left > 0; left -= 13) {
      multiplyDigits(result.digits, fives[std::min(left, 13)]);
    }
    // For 3 x 2^-2 the digits are now 3 x 25 = 75 and the exponent is -2, which is 0.75.
    result.exponent = binaryExponent;
  }
  // Without trailing zeros each value has one form, which the test for the digits "1" above relies
  // on.
  while (result.digits.size() > 1 && result.digits.back() == '0') {
    result.digits.pop_back();
    ++result.exponent;
  }
  return result;
}

std::string plainText(const ExactDecimal& value) {
  if (value.digits.empty()) return "0";
  return value.digits + "E" + std::to_string(value.exponent);
}

// The text must have no sign and no blanks, since any character before the E other than a point is
// taken as a digit. 12.50E+1 gives the digits 125 and the exponent 0.
ExactDecimal decimalOfText(const std::string& text) {
  ExactDecimal result;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'E'; ++i) {
    if (text[i] == '.') continue;
    result.digits += text[i];
    if (text.find('.') < i) --result.exponent;
  }
  if (i < text.size()) result.exponent += std::stoi(text.substr(i + 1));
  // For a text of zeros nothing is found, the minimum is the whole length and the digits end up
  // empty. The exponent may then be other than 0, so zero must be recognized by its digits.
  result.digits.erase(0, std::min(result.digits.find_first_not_of('0'), result.digits.size()));
  while (!result.digits.empty() && result.digits.back() == '0') {
    result.digits.pop_back();
    ++result.exponent;
  }
  return result;
}

int compareExact(const ExactDecimal& a, const ExactDecimal& b) {
  if (a.digits.empty() || b.digits.empty()) {
    return a.digits.empty() == b.digits.empty() ? 0 : (a.digits.empty() ? -1 : 1);
  }
  // Digits plus exponent give the place of the leading digit, which decides unless it is equal.
  // This needs digits without leading zeros.
  const int orderA = static_cast<int>(a.digits.size()) + a.exponent;
  const int orderB = static_cast<int>(b.digits.size()) + b.exponent;
  if (orderA != orderB) return orderA < orderB ? -1 : 1;
  const std::size_t length = std::max(a.digits.size(), b.digits.size());
  std::string paddedA = a.digits;
  std::string paddedB = b.digits;
  paddedA.resize(length, '0');
  paddedB.resize(length, '0');
  return paddedA == paddedB ? 0 : (paddedA < paddedB ? -1 : 1);
}

// The sign is dropped, so magnitudes are compared. Both texts need one to seven significant digits
// and no leading blank; a zero leaves nothing for std::stoll, which throws.
long long lastDigitDistance(const std::string& a, const std::string& b) {
  // Each as a whole number of units of its seventh significant digit.
  const auto units = [](const std::string& text, int& unitExponent) {
    ExactDecimal value = decimalOfText(text[0] == '-' ? text.substr(1) : text);
    const int extra = 7 - static_cast<int>(value.digits.size());
    unitExponent = value.exponent - extra;
    return std::stoll(value.digits) * static_cast<long long>(std::pow(10, extra));
  };
  int exponentA = 0;
  int exponentB = 0;
  // 9.999999 gives 9999999 units and 10 gives 1000000 units ten times as large; scaled to
  // 10000000, the distance is 1.
  long long unitsA = units(a, exponentA);
  long long unitsB = units(b, exponentB);
  // Across a power of ten the larger text's unit is ten of the smaller's.
  if (exponentA > exponentB) unitsA *= 10;
  if (exponentB > exponentA) unitsB *= 10;
  // Further apart than one power of ten there is no meaningful count, and -1 says so.
  if (std::abs(exponentA - exponentB) > 1) return -1;
  return std::llabs(unitsA - unitsB);
}

std::string referenceNumberText(bool negative, std::uint32_t significand, int binaryExponent) {
  if (significand == 0) return " 0";
  if (significand < (1u << 23) || significand >= (1u << 24)) {
    throw std::invalid_argument("significand must have 24 bits");
  }
  // v = significand x 2^binaryExponent, so 2^(E-1) <= v < 2^E with E as below.
  const int e2 = binaryExponent + 24;
  // v is at least 2^(e2-1), so this k brings N to at least 2^24 and below 10 x 2^25 = 335544320,
  // hence 8 or 9 digits. For v = 1, e2 is 1, k is 8 and N is 100000000.
  const int k = smallestPowerOfTenAtLeastPowerOfTwo(25 - e2);
  const ExactDecimal v = exactDecimal(significand, binaryExponent);

  // N = v x 10^k, to the nearest whole number, a tie to the even one.
  const int shift = v.exponent + k;
  std::string n;
  if (shift >= 0) {
    n = v.digits + std::string(shift, '0');
  } else {
    const int wholeLength = static_cast<int>(v.digits.size()) + shift;
    if (wholeLength <= 0) throw std::logic_error("N below one");
    n = v.digits.substr(0, wholeLength);
    const std::string fraction = v.digits.substr(wholeLength);
    const bool aboveHalf =
        fraction[0] > '5' ||
        (fraction[0] == '5' && fraction.find_first_not_of('0', 1) != std::string::npos);
    const bool half = fraction[0] == '5' && !aboveHalf;
    if (aboveHalf || (half && (n.back() - '0') % 2 == 1)) incrementDigits(n);
  }
  if (n.size() != 8 && n.size() != 9) throw std::logic_error("N must have 8 or 9 digits: " + n);
  if (std::stoll(n) < (1 << 24) || std::stoll(n) > 335'544'320)
    throw std::logic_error("N out of bounds");

  // Seven digits, half up, a carry out of the first leaving the digit 1.
  std::string d = n.substr(0, 7);
  int e = static_cast<int>(n.size()) - 7 - k;
  // This is a second rounding, of N and not of v: 123456749.6 first becomes 123456750 and then
  // 1234568, where rounding once would give 1234567.
  if (n[7] >= '5') {
    incrementDigits(d);
    if (d.size() == 8) {
      d = "1";
      e += 7;
    }
  }
  while (d.size() > 1 && d.back() == '0') {
    d.pop_back();
    ++e;
  }

  const int length = static_cast<int>(d.size());
  // The number of digits before the decimal point; zero or less means that many zeros follow the
  // point. The digit 1 with e = -1 gives 0 and prints as .1.
  const int whole = length + e;
  std::string text = negative ? "-" : " ";
  if (e >= -7 && whole <= 7) {
    if (e >= 0) {
      text += d + std::string(e, '0');
    } else if (whole > 0) {
      text += d.substr(0, whole) + "." + d.substr(whole);
    } else {
      text += "." + std::string(-whole, '0') + d;
    }
  } else {
    char power[16];
    // One digit stands before the point, so the power is one less than whole: 1 with e = 7 has
    // whole = 8 and prints as 1E+07.
    std::snprintf(power, sizeof power, "E%c%02d", whole - 1 < 0 ? '-' : '+', std::abs(whole - 1));
    text += d.substr(0, 1) + (length > 1 ? "." + d.substr(1) : "") + power;
  }
  return text;
}

}  // namespace oac::testing
