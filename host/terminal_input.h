#pragma once
// The terminal's input: the wait for bytes from the keyboard or a wake from a
// signal handler, the key decoder, the queue of keys typed ahead, and the
// escape delay that tells a lone Esc from the start of a sequence.

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/key_decoder.h"
#include "host/key_queue.h"

namespace host {

// The escape delay that ESCDELAY's text asks for, in milliseconds as curses
// programs take it; 25 ms when it is missing or not a number from 1 to 10000.
std::chrono::milliseconds escapeDelayFrom(const char* text);

class TerminalInput {
 public:
  // The delay comes from ESCDELAY.
  TerminalInput();
  // Reads standard input; the pipe's two ends are the one the key wait reads
  // and the one a signal handler writes to. close() closes both.
  void open(int wakeRead, int wakeWrite);
  void close();
  // The key strings of the terminal's own description, decoded beside the
  // forms the decoder knows of itself.
  void useEntryKeys(std::vector<EntryKey> keys) { decoder_ = KeyDecoder(std::move(keys)); }

  // A typed character the program's character set lacks is refused with the
  // beep while a line is typed, and ignored at a menu: lineTyped says which.

  // The next key, reading what has come without waiting.
  std::optional<std::string> pollKey(bool lineTyped);
  // The next key already read, once the escape delay has ended a sequence.
  std::optional<std::string> takeKey(bool lineTyped);
  // Waits for bytes or a signal (up to the end of the escape delay while a
  // sequence is unfinished) and decodes what came.
  void wait(bool lineTyped);
  // The keyboard is gone (the terminal hung up): nothing can come any more.
  bool gone() const { return gone_; }

 private:
  void read(int timeoutMs, bool lineTyped);
  void takeKeys(const std::vector<DecodedKey>& keys, bool lineTyped);
  void resolveEscapeDelay(bool lineTyped);

  KeyDecoder decoder_;
  KeyQueue keys_;
  std::chrono::steady_clock::time_point lastByte_;
  std::chrono::milliseconds escapeDelay_;
  bool gone_ = false;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
};

}  // namespace host
