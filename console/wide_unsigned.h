#pragma once
// A fixed-width unsigned integer for the exact steps of number text
// conversion: products of significands with powers of five and ten, shifted by
// powers of two, and the rounded quotient of two of them. It lives on the stack;
// callers size it so that nothing they compute can reach its top bit.

#include <cstddef>
#include <cstdint>

namespace oac {

template <std::size_t Limbs>
class WideUnsigned {
 public:
  constexpr WideUnsigned() = default;
  constexpr explicit WideUnsigned(std::uint64_t value) {
    limb_[0] = static_cast<std::uint32_t>(value);
    limb_[1] = static_cast<std::uint32_t>(value >> 32);
  }

  // The number of bits up to and including the highest one; 0 for zero.
  constexpr int bitLength() const {
    for (std::size_t i = Limbs; i-- > 0;) {
      if (limb_[i] != 0) return static_cast<int>(32 * i) + (32 - __builtin_clz(limb_[i]));
    }
    return 0;
  }

  constexpr WideUnsigned& multiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& l : limb_) {
      const std::uint64_t product = static_cast<std::uint64_t>(l) * factor + carry;
      l = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    return *this;
  }

  constexpr WideUnsigned& add(std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::size_t i = 0; i < Limbs && carry != 0; ++i) {
      const std::uint64_t sum = limb_[i] + carry;
      limb_[i] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
    return *this;
  }

  // Multiplies by 10^exponent (exponent >= 0).
  constexpr WideUnsigned& multiplyByPowerOfTen(int exponent) {
    for (; exponent >= 9; exponent -= 9) multiplyBy(1'000'000'000u);
    std::uint32_t rest = 1;
    while (exponent-- > 0) rest *= 10;
    return multiplyBy(rest);
  }

  // Multiplies by 5^exponent (exponent >= 0).
  constexpr WideUnsigned& multiplyByPowerOfFive(int exponent) {
    for (; exponent >= 13; exponent -= 13) multiplyBy(1'220'703'125u);  // 5^13
    std::uint32_t rest = 1;
    while (exponent-- > 0) rest *= 5;
    return multiplyBy(rest);
  }

  constexpr WideUnsigned& shiftLeft(int bits) {
    const std::size_t whole = static_cast<std::size_t>(bits) / 32;
    const int part = bits % 32;
    for (std::size_t i = Limbs; i-- > 0;) {
      std::uint32_t moved = 0;
      if (i >= whole) {
        moved = limb_[i - whole] << part;
        if (part != 0 && i > whole) moved |= limb_[i - whole - 1] >> (32 - part);
      }
      limb_[i] = moved;
    }
    return *this;
  }

  constexpr WideUnsigned& shiftRightOne() {
    for (std::size_t i = 0; i < Limbs; ++i) {
      limb_[i] = (limb_[i] >> 1) | (i + 1 < Limbs ? limb_[i + 1] << 31 : 0);
    }
    return *this;
  }

  // Requires *this >= other.
  constexpr WideUnsigned& subtract(const WideUnsigned& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < Limbs; ++i) {
      std::int64_t difference = static_cast<std::int64_t>(limb_[i]) - other.limb_[i] - borrow;
      borrow = difference < 0 ? 1 : 0;
      limb_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    return *this;
  }

  friend constexpr int compare(const WideUnsigned& a, const WideUnsigned& b) {
    for (std::size_t i = Limbs; i-- > 0;) {
      if (a.limb_[i] != b.limb_[i]) return a.limb_[i] < b.limb_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  std::uint32_t limb_[Limbs] = {};
};

// The quotient a / b rounded to the nearest whole number, a tie to the even one.
// Requires b > 0 and a < b x 2^quotientBits, with quotientBits + 1 bits of room
// above b.
template <std::size_t Limbs>
constexpr std::uint64_t nearestQuotient(WideUnsigned<Limbs> a, WideUnsigned<Limbs> b,
                                        int quotientBits) {
  std::uint64_t quotient = 0;
  b.shiftLeft(quotientBits - 1);
  for (int bit = quotientBits - 1; bit >= 0; --bit) {
    if (compare(a, b) >= 0) {
      a.subtract(b);
      quotient |= std::uint64_t{1} << bit;
    }
    if (bit > 0) b.shiftRightOne();
  }
  // b is back to the divisor; a holds the remainder.
  a.shiftLeft(1);
  const int half = compare(a, b);
  if (half > 0 || (half == 0 && (quotient & 1) != 0)) ++quotient;
  return quotient;
}

}  // namespace oac
