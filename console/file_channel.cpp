#include "console/file_channel.h"

namespace oac {

void FileChannel::writeChar(std::uint8_t code) {
  bytes_.push_back(static_cast<char>(code));
  ++column_;
}

void FileChannel::lineEnd() {
  bytes_ += "\r\n";
  column_ = 1;
}

}  // namespace oac
