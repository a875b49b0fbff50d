#pragma once
// What a typed field must be to come back unchanged from a save and a load.
// The data file quotes every text without escaping, ends the data at the byte
// 1Ah, drops NUL bytes, and collects at most 255 bytes into one item, the
// opening quote included; a number is saved in its 7-digit text, which must
// read back.

#include <cstddef>
#include <optional>
#include <string_view>

#include "console/input_items.h"

namespace oac {

// The longest text whose closing quote still falls inside one item.
inline constexpr std::size_t kLongestStoredText = 253;

// Why a text would not come back from a save and a load.
enum class StoredTextProblem { TooLong, DoubleQuote, EndOfFileByte, NulByte };
std::optional<StoredTextProblem> storedTextProblem(std::string_view text);

// Any stored text problem: "?Redo from start". (The keyboard gives no NUL byte.)
ItemVerdict checkStoredText(const InputItem& item);

// A number whose saved text reads back as an "Overflow" (1.7014117E38 is saved
// as 1.701412E+38, which lies above the largest single): "Overflow", then
// "?Redo from start".
ItemVerdict checkStoredNumber(const InputItem& item);

}  // namespace oac
