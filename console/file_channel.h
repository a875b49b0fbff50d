#pragma once
// The open data file as an output channel: no line width, CR LF line ends.
// It collects the bytes; the data file writer hands them to the disk.

#include <string>

#include "console/output_channel.h"

namespace oac {

class FileChannel final : public OutputChannel {
 public:
  int column() const override { return column_; }
  std::optional<int> lineWidth() const override { return std::nullopt; }
  void writeChar(std::uint8_t code) override;
  void writeText(std::string_view text) override;
  void lineEnd() override;

  const std::string& bytes() const { return bytes_; }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
  int column_ = 1;
};

}  // namespace oac
