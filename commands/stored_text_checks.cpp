/*
 * Decides whether typed text or a number can be stored, giving the prompts a verdict to act on.
 * Text is refused for its length or for a byte it contains.
 */
#include "commands/stored_text_checks.h"

#include "console/number_text.h"
#include "store/data_file_format.h"

namespace oac {

std::optional<StoredTextProblem> storedTextProblem(std::string_view text) {
  if (text.size() > kLongestStoredText) return StoredTextProblem::TooLong;
  if (text.find('"') != std::string_view::npos) return StoredTextProblem::DoubleQuote;
  if (text.find(kEndOfFile) != std::string_view::npos) return StoredTextProblem::EndOfFileByte;
  if (text.find('\0') != std::string_view::npos) return StoredTextProblem::NulByte;
  return std::nullopt;
}

ItemVerdict checkStoredText(const InputItem& item) {
  return storedTextProblem(item.text) ? ItemVerdict::Redo : ItemVerdict::Accept;
}

ItemVerdict checkStoredNumber(const InputItem& item) {
  // Tests the number's file text rather than the number itself, by reading that text back and
  // looking for an overflow.
  if (textToNumber(numberFileText(item.number)).overflow) return ItemVerdict::Overflow;
  return ItemVerdict::Accept;
}

}  // namespace oac
