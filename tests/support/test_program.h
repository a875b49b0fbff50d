#pragma once
// A whole program over test doubles: scripted keys, a silent display, a printer
// buffer and a disk in a temporary folder. run() plays the keys through a
// function of the program and tells how it ended.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/failures.h"
#include "host/folder_disk.h"
#include "store/program.h"
#include "tests/support/buffer_printer.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/silent_display.h"
#include "tests/support/temp_folder.h"

namespace oac::testing {

enum class Ending { Returned, KeysRanOut, NormalEnd, BreakKey, Failure };

struct TestProgram {
  TempFolder folder;
  ScriptedKeys keys;
  SilentDisplay display;
  BufferPrinter printer;
  host::FolderDisk disk{folder.path()};
  Console console{display, keys, printer};
  Program program{console, disk};
  std::optional<FatalFailure> failure;

  Ending run(const std::function<void(Program&)>& visit) {
    try {
      visit(program);
      return Ending::Returned;
    } catch (const ScriptExhausted&) {
      return Ending::KeysRanOut;
    } catch (const NormalEnd&) {
      return Ending::NormalEnd;
    } catch (const BreakKeyEnd&) {
      return Ending::BreakKey;
    } catch (const FatalFailure& f) {
      failure = f;
      return Ending::Failure;
    }
  }

  // Rows 1..25 of the screen, trailing blanks removed.
  std::vector<std::string> screenRows() const {
    std::vector<std::string> rows;
    for (int row = 1; row <= Screen::kRows; ++row) rows.push_back(console.screen().rowText(row));
    return rows;
  }
  // The first n rows.
  std::vector<std::string> topRows(int n) const {
    auto rows = screenRows();
    rows.resize(n);
    return rows;
  }
};

}  // namespace oac::testing
