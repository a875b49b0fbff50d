/*
 * Cuts the bytes into runs at five control codes and converts each run with one cp437ToUtf8 call.
 */
#include "host/print_encoding.h"

#include "host/cp437.h"

namespace host {

std::string printerBytesAsUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  std::size_t run = 0;  // where the codes shown through the table begin
  auto endRun = [&](std::size_t at) {
    if (at > run) out += cp437ToUtf8(bytes.substr(run, at - run));
  };
  // For "A\r\nB", A goes out at the CR, the LF is copied, and B goes out after the loop.
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const char code = bytes[at];
    if (code == '\t' || code == '\n' || code == '\f' || code == '\r' || code == '\0') {
      endRun(at);
      if (code != '\r' && code != '\0') out.push_back(code);
      run = at + 1;
    }
  }
  endRun(bytes.size());
  return out;
}

}  // namespace host
