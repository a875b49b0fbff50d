#include "console/file_channel.h"

namespace oac {

void FileChannel::writeChar(std::uint8_t code) {
  bytes_.push_back(static_cast<char>(code));
  ++column_;
}

// The file has no line width and no control codes of its own: a run is
// appended as it stands.
void FileChannel::writeText(std::string_view text) {
  bytes_ += text;
  column_ += static_cast<int>(text.size());
}

void FileChannel::lineEnd() {
  bytes_ += "\r\n";
  column_ = 1;
}

}  // namespace oac
