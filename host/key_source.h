#pragma once
// Where key texts come from: the terminal, or a script in tests.
// A key text is one character code (1..255), or the code 0 followed by a scan
// code for keys that have no character.

#include <optional>
#include <string>

namespace host {

class KeySource {
 public:
  virtual ~KeySource() = default;
  // The oldest waiting key, or nothing when no key is waiting. Never blocks.
  virtual std::optional<std::string> pollKey() = 0;
  // Blocks (sleeping, not spinning) until a key is there and returns it.
  // May throw host::StopSignal when the process is told to stop from outside.
  virtual std::string waitKey() = 0;
};

// Thrown out of a key wait, or any call that may wait, when a signal that ends
// the process arrived (SIGTERM, SIGHUP and the others of host/stop_signals.h)
// or the terminal went away (as SIGHUP); unwinds to main.
struct StopSignal {
  int signal;
};

}  // namespace host
