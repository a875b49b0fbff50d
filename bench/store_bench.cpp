// Loading and then saving a 200-record data file through the real disk layer,
// in a folder under the temporary directory.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "store/data_file_reader.h"
#include "store/data_file_writer.h"
#include "tests/support/records.h"
#include "tests/support/test_program.h"

namespace {

void LoadThenSave200Records(benchmark::State& state) {
  oac::testing::TestProgram test;
  test.folder.write("BIG.OAC", oac::testing::numberedFile(200));
  test.program.dataPath = "A:BIG.OAC";
  for (auto _ : state) {
    oac::loadRecords(test.program);
    oac::saveRecords(test.program);
  }
  if (test.program.tables.recordCount != 200)
    state.SkipWithError("the file did not load 200 records");
}
BENCHMARK(LoadThenSave200Records)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
