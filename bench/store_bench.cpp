// Loading and then saving a 200-record data file through the real disk layer,
// in a folder under the temporary directory.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "store/data_file.h"
#include "tests/support/test_program.h"

namespace {

std::string twoHundredRecords() {
  std::string bytes;
  for (int i = 1; i <= 200; ++i) {
    char line[512];
    std::snprintf(line, sizeof line,
                  "\"W-%03d\",\"COUNTY %d\",\"ST\",\"BASIN %d\"\r\n"
                  "\"PROSPECT %d\",\"OWNER %d\",%d.5,%d\r\n"
                  "\"2D\",\"19%02d\",\"W%d\",\"T%d\"\r\n",
                  i, i % 17, i % 5, i, i % 9, 100 + i, 50 + i, i % 100, i, i);
    bytes += line;
  }
  bytes += '\x1a';
  bytes.resize((bytes.size() + 127) / 128 * 128, '\0');
  return bytes;
}

void LoadThenSave200Records(benchmark::State& state) {
  oac::testing::TestProgram test;
  test.folder.write("BIG.OAC", twoHundredRecords());
  test.program.driveLetter = "A";
  test.program.fileName = "BIG";
  test.program.dataPath = "A:BIG.OAC";
  for (auto _ : state) {
    oac::loadRecords(test.program);
    oac::saveRecords(test.program);
  }
  if (test.program.tables.recordCount != 200) state.SkipWithError("the file did not load 200 records");
}
BENCHMARK(LoadThenSave200Records)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
