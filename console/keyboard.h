#pragma once
// Typed lines: the line editor and the split of a line into items.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/single.h"

namespace oac {

enum class ItemKind { Text, Number };

struct InputItem {
  ItemKind kind = ItemKind::Text;
  std::string text;  // a text item
  Single number;     // a number item
};

// A caller's own test of an accepted item: Redo repeats the prompt with
// "?Redo from start"; Overflow writes "Overflow" first.
enum class ItemVerdict { Accept, Redo, Overflow };
using ItemCheck = std::function<ItemVerdict(const InputItem&)>;

inline constexpr std::size_t kLineLimit = 255;

struct SplitResult {
  enum class Outcome { Accepted, Redo, Overflow } outcome = Outcome::Redo;
  std::vector<InputItem> items;
};

// Splits a typed line into the items asked for.
SplitResult splitLine(std::string_view line, const std::vector<ItemKind>& kinds);

}  // namespace oac
