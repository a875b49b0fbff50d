#pragma once
// A console over scripted keys, a silent display and a printer buffer: enough
// for the rules of the screen, the printer and typed lines.

#include <string>
#include <vector>

#include "console/console.h"
#include "tests/support/buffer_printer.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/silent_display.h"

namespace oac::testing {

struct ConsoleFixture {
  ScriptedKeys keys;
  SilentDisplay display;
  BufferPrinter printer;
  Console console{display, keys, printer};

  Screen& screen() { return console.screen(); }

  // Rows 1..n of the screen, trailing blanks removed.
  std::vector<std::string> topRows(int n) const {
    std::vector<std::string> rows;
    for (int row = 1; row <= n; ++row) rows.push_back(console.screen().rowText(row));
    return rows;
  }
};

}  // namespace oac::testing
