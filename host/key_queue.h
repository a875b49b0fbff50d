#pragma once
// The keyboard's queue: keys typed while the program is busy wait here, oldest
// first. The break key (code 3) is not queued: it is held as a mark that the
// next read returns before any key still waiting.

#include <deque>
#include <optional>
#include <string>

namespace host {

class KeyQueue {
 public:
  void push(std::string key) {
    if (key == kBreak) {
      breakPressed_ = true;
      return;
    }
    keys_.push_back(std::move(key));
  }

  std::optional<std::string> pop() {
    if (breakPressed_) {
      breakPressed_ = false;
      return std::string(kBreak);
    }
    if (keys_.empty()) return std::nullopt;
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
  }

  bool empty() const { return !breakPressed_ && keys_.empty(); }

 private:
  static constexpr const char* kBreak = "\x03";
  std::deque<std::string> keys_;
  bool breakPressed_ = false;
};

}  // namespace host
