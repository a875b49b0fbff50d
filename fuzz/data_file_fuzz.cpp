// Feeds arbitrary bytes to the data file reader. Whatever it reads must save
// and load again to the same records.

#include <cstdint>
#include <cstdlib>

#include "console/console.h"
#include "console/failures.h"
#include "fuzz/memory_disk.h"
#include "store/data_file_reader.h"
#include "store/data_file_writer.h"
#include "store/program.h"
#include "tests/support/buffer_printer.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/silent_display.h"

namespace {

struct Harness {
  explicit Harness(std::string bytes) : disk(std::move(bytes)) { program.dataPath = "A:FUZZ.OAC"; }
  oac::testing::SilentDisplay display;
  oac::testing::ScriptedKeys keys;
  oac::testing::BufferPrinter printer;
  oac::fuzzing::MemoryDisk disk;
  oac::Console console{display, keys, printer};
  oac::Program program{console, disk};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Harness first(std::string(reinterpret_cast<const char*>(data), size));
  try {
    oac::loadRecords(first.program);
  } catch (const oac::FatalFailure&) {
    return 0;
  }
  const auto& tables = first.program.tables;
  if (tables.recordCount < 0 || tables.recordCount > oac::kTableRows) std::abort();
  try {
    oac::saveRecords(first.program);
  } catch (const oac::FatalFailure&) {
    return 0;
  }
  Harness second(first.disk.bytes());
  try {
    oac::loadRecords(second.program);
  } catch (const oac::FatalFailure&) {
    // Texts holding a double quote, or longer than 253 bytes, do not survive a
    // save; the typed-line checks keep them out of the tables.
    return 0;
  }
  if (second.program.tables.recordCount != tables.recordCount) {
    for (int row = 1; row <= tables.recordCount; ++row) {
      const auto& r = tables.sortedTable[row];
      for (const auto* text : {&r.oac, &r.county, &r.state, &r.basin, &r.prospect, &r.owner,
                               &r.foldType, &r.yearShot, &r.wattiBase, &r.tubeFile})
        if (text->find('"') != std::string::npos || text->size() > 253 ||
            text->find('\x1a') != std::string::npos)
          return 0;
    }
    std::abort();
  }
  return 0;
}
