#pragma once
// Bytes handed over a piece at a time: a file is written from them without
// ever being laid out whole in memory.

#include <string>
#include <string_view>
#include <utility>

namespace host {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next piece of the bytes; empty once they are all given. A piece stays
  // valid until the next call.
  virtual std::string_view nextPiece() = 0;
};

// Bytes already whole in memory, given as one piece.
class WholeBytes : public ByteSource {
 public:
  explicit WholeBytes(std::string_view bytes) : bytes_(bytes) {}
  std::string_view nextPiece() override { return std::exchange(bytes_, {}); }

 private:
  std::string_view bytes_;
};

// Every piece the source has left, one after the other.
inline std::string allBytesOf(ByteSource& source) {
  std::string bytes;
  for (std::string_view piece = source.nextPiece(); !piece.empty(); piece = source.nextPiece())
    bytes.append(piece);
  return bytes;
}

}  // namespace host
