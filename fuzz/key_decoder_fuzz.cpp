// Feeds arbitrary terminal bytes to the key decoder, whole and in two pieces
// with an escape delay between them, also with key strings of a terminal's
// description that overlap the decoder's own forms. Every key it yields is a
// key text the program knows: one character code, or code 0 and a scan code.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/key_decoder.h"

namespace {

void checkKeys(const std::vector<host::DecodedKey>& keys) {
  for (const auto& key : keys) {
    if (key.size() > 2) std::abort();
    if (key.size() == 1 && key[0] == '\0') std::abort();
    if (key.size() == 2 && key[0] != '\0') std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkKeys(host::decodeKeys(bytes));

  const std::vector<host::EntryKey> entryKeys = {
      {"\x1b[M", host::scanKey(host::ScanCode::kF1)},
      {"\x1b[[", host::scanKey(host::ScanCode::kF12)},
      {"\x1b[L", host::scanKey(host::ScanCode::kInsert)},
      {"\x1b[1", host::scanKey(host::ScanCode::kF2)},
      {"\x9b"
       "Z",
       host::scanKey(host::ScanCode::kBackTab)},
      {"\x1b[I", std::nullopt},
  };
  for (host::KeyDecoder decoder : {host::KeyDecoder(), host::KeyDecoder(entryKeys)}) {
    const std::size_t cut = size / 2;
    checkKeys(decoder.feed(bytes.substr(0, cut)));
    checkKeys(decoder.timeout());
    checkKeys(decoder.feed(bytes.substr(cut)));
    checkKeys(decoder.timeout());
    if (decoder.pending()) std::abort();
  }
  return 0;
}
