// The work of a 200-record listing inside the program, on the screen model and
// on a printer port that keeps the bytes: what the terminal and the printer
// file add comes on top (session_bench measures that).

#include <benchmark/benchmark.h>

#include "commands/list_all_records.h"
#include "store/data_file_reader.h"
#include "tests/support/records.h"
#include "tests/support/test_program.h"

namespace {

// The test program's display, like the terminal, shows no frame in the middle
// of output that takes less than its interval.
struct Listing200 {
  oac::testing::TestProgram test;
  Listing200() {
    test.folder.write("BIG.OAC", oac::testing::numberedFile(200));
    test.program.dataPath = "A:BIG.OAC";
    test.run([](oac::Program& program) { oac::loadRecords(program); });
  }
};

void ScreenListing200Records(benchmark::State& state) {
  Listing200 listing;
  if (listing.test.program.tables.recordCount != 200)
    state.SkipWithError("the file did not load 200 records");
  for (auto _ : state) {
    listing.test.keys.type(" ");
    listing.test.run(
        [](oac::Program& program) { oac::listAllRecords(program, oac::Destination::Screen); });
  }
}
BENCHMARK(ScreenListing200Records)->Unit(benchmark::kMicrosecond);

void PrinterListing200Records(benchmark::State& state) {
  Listing200 listing;
  if (listing.test.program.tables.recordCount != 200)
    state.SkipWithError("the file did not load 200 records");
  for (auto _ : state) {
    listing.test.printer.bytes.clear();
    listing.test.run(
        [](oac::Program& program) { oac::listAllRecords(program, oac::Destination::Printer); });
  }
}
BENCHMARK(PrinterListing200Records)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
