#include "commands/stored_text_checks.h"

#include "console/number_text.h"

namespace oac {

ItemVerdict checkStoredText(const InputItem& item) {
  const std::string& text = item.text;
  if (text.size() > kLongestStoredText) return ItemVerdict::Redo;
  if (text.find('"') != std::string::npos) return ItemVerdict::Redo;
  if (text.find('\x1A') != std::string::npos) return ItemVerdict::Redo;
  return ItemVerdict::Accept;
}

ItemVerdict checkStoredNumber(const InputItem& item) {
  if (textToNumber(numberFileText(item.number)).overflow) return ItemVerdict::Overflow;
  return ItemVerdict::Accept;
}

}  // namespace oac
