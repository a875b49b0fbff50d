/*
 * Words the parts of messages that more than one command needs: foreign text cut and cleaned for
 * display, and the reasons behind disk and stored-text failures. Disk statuses go through the
 * program's failure codes, so commands and screens use the same wording.
 */
#include "cli/messages.h"

#include "console/disk_failures.h"
#include "console/failures.h"

namespace cli {

std::string shownInMessage(std::string_view text) {
  constexpr std::size_t kLongest = 40;
  std::string out;
  for (char c : text.substr(0, kLongest)) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, so UTF-8 letters stay readable.
    out.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
  }
  // A text of 41 bytes shows its first 40 and then the dots.
  if (text.size() > kLongest) out.append("...");
  return out;
}

std::string diskStatusText(host::DiskStatus status) {
  return std::string(oac::failureMessage(oac::failureCodeOf(status)));
}

std::string storedTextProblemText(oac::StoredTextProblem problem) {
  switch (problem) {
    case oac::StoredTextProblem::TooLong: return "longer than 253 characters";
    case oac::StoredTextProblem::DoubleQuote: return "holds a double quote";
    case oac::StoredTextProblem::EndOfFileByte: return "holds the end-of-file code 1Ah";
    case oac::StoredTextProblem::NulByte: return "holds a NUL byte";
  }
  // Reached only by a value that is none of the four cases.
  return "cannot be stored";
}

}  // namespace cli
