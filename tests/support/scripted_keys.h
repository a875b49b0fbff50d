#pragma once
// A key source that plays a script of key texts. Running out of keys while the
// program waits ends the test run with ScriptExhausted instead of hanging.

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "host/key_codes.h"
#include "host/key_source.h"

namespace oac::testing {

struct ScriptExhausted {};

class ScriptedKeys : public host::KeySource {
 public:
  // Every byte of text becomes one key: type("WELLS\r").
  ScriptedKeys& type(std::string_view text) {
    for (char c : text) keys_.push_back(std::string(1, c));
    return *this;
  }
  // One key text as it stands (host::scanKey(host::ScanCode::kUp) for cursor up).
  ScriptedKeys& press(std::string key) {
    keys_.push_back(std::move(key));
    return *this;
  }
  // A key without a character: code 0 and the scan code.
  ScriptedKeys& scan(host::ScanCode scanCode) { return press(host::scanKey(scanCode)); }

  std::optional<std::string> pollKey() override {
    if (keys_.empty()) return std::nullopt;
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
  }
  std::string waitKey() override {
    if (keys_.empty()) throw ScriptExhausted{};
    return *pollKey();
  }
  std::size_t remaining() const { return keys_.size(); }

 private:
  std::deque<std::string> keys_;
};

}  // namespace oac::testing
