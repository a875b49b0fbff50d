#pragma once
// The items of a typed line: texts and numbers, split at the commas, and the
// verdict on a line or an item.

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

// What becomes of a typed line or of one of its items: Redo repeats the prompt
// with "?Redo from start"; Overflow writes "Overflow" first.
enum class ItemVerdict { Accept, Redo, Overflow };
// A caller's own test of an accepted item.
using ItemCheck = std::function<ItemVerdict(const InputItem&)>;

struct SplitResult {
  ItemVerdict outcome = ItemVerdict::Redo;
  std::vector<InputItem> items;  // when accepted, one for each kind asked for
};

// Splits a typed line into the items asked for.
SplitResult splitLine(std::string_view line, const std::vector<ItemKind>& kinds);

}  // namespace oac
