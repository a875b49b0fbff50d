#pragma once
// The text forms of single-precision numbers.

#include <cstddef>
#include <string>
#include <string_view>

#include "console/single.h"

namespace oac {

// A sign position (blank or "-") and the digits; no trailing blank.
// 12.5 -> " 12.5", -0.25 -> "-.25", 12345678 -> " 1.234568E+07".
std::string numberToText(Single number);

// numberToText into out (kNumberTextRoom characters), without allocating.
// Returns the length.
std::size_t writeNumberText(Single number, char* out);

// The data file form: numberToText without its leading blank. 12.5 -> "12.5".
std::string numberFileText(Single number);

// Room for the longest number text: a sign, seven digits with a point, "E", a
// sign and two digits (13 characters).
inline constexpr std::size_t kNumberTextRoom = 16;
// numberFileText into out (kNumberTextRoom characters), without allocating:
// usable where nothing may be allocated. Returns the length.
std::size_t writeNumberFileText(Single number, char* out);

struct NumberReading {
  Single value;
  std::size_t end = 0;    // position just after the last character used
  bool overflow = false;  // the text stands for a value beyond the range
};

// Reads a number from text starting at start. Blanks, tabs and LFs are skipped
// before the number and between its characters; those after its last character
// are not used, so end stays in front of them. No digits gives 0; when nothing
// at all is used, end is start. On overflow the value is 0.
NumberReading textToNumber(std::string_view text, std::size_t start = 0);

}  // namespace oac
