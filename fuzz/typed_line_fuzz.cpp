// Feeds arbitrary typed lines to the split into items and to textToNumber.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/input_items.h"
#include "console/number_text.h"

// Aborts, which the fuzzer reports as a crash, when a result breaks a rule: an accepted split has
// one item per kind asked for, a number reading ends between its start and the line's end, and a
// value that did not overflow prints in 1 to 14 characters.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  for (const auto& kinds :
       {std::vector<oac::ItemKind>{oac::ItemKind::Text},
        std::vector<oac::ItemKind>{oac::ItemKind::Number},
        std::vector<oac::ItemKind>{oac::ItemKind::Text, oac::ItemKind::Number}}) {
    const auto result = oac::splitLine(line, kinds);
    if (result.outcome == oac::ItemVerdict::Accept && result.items.size() != kinds.size())
      std::abort();
  }
  // At most four starts are tried, however long the line: 10 bytes give a step of 3, so 0, 3, 6
  // and 9. An empty line is still read once, at 0.
  for (std::size_t start = 0; start <= line.size(); start += 1 + line.size() / 4) {
    const auto reading = oac::textToNumber(line, start);
    if (reading.end < start || reading.end > line.size()) std::abort();
    if (!reading.overflow) {
      const std::string text = oac::numberToText(reading.value);
      if (text.empty() || text.size() > 14) std::abort();
    }
  }
  return 0;
}
