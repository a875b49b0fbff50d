#include "host/key_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/key_codes.h"

namespace host {
namespace {

std::vector<std::string> drain(KeyQueue& queue) {
  std::vector<std::string> keys;
  while (auto key = queue.pop()) keys.push_back(*key);
  return keys;
}

TEST(KeyQueue, KeysComeOldestFirst) {
  KeyQueue queue;
  for (const char* key : {"1", "A", "\r"}) queue.push(key);
  const std::string up = scanKey(ScanCode::kUp);
  queue.push(up);
  EXPECT_EQ(drain(queue), (std::vector<std::string>{"1", "A", "\r", up}));
  EXPECT_TRUE(queue.empty());
}

// The break key pressed while the program is busy is returned by the next
// read, before the keys typed ahead of it.
TEST(KeyQueue, TheBreakKeyIsReadBeforeKeysStillWaiting) {
  KeyQueue queue;
  queue.push("W");
  queue.push("E");
  queue.push("\x03");
  queue.push("L");
  queue.push("\x03");
  EXPECT_FALSE(queue.empty());
  EXPECT_EQ(drain(queue), (std::vector<std::string>{"\x03", "W", "E", "L"}));
}

}  // namespace
}  // namespace host
