#pragma once
// WELLS.OAC of three numbered records on drive B, loaded by a program whose
// other places (state folder and the like) are a folder of their own.

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "host/folder_disk.h"
#include "store/data_file_reader.h"
#include "store/program.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_program.h"

namespace oac::testing {

struct LoadedWells {
  TempFolder data, places;
  TestProgram test;
  host::FolderDisk disk{places.path(), {{'B', data.path()}}};
  Program program{test.console, disk};

  explicit LoadedWells(std::vector<std::filesystem::path> fallbacks = {}) {
    disk.setRescueFallbacks(std::move(fallbacks));
    data.write("WELLS.OAC", numberedFile(3));
    program.dataPath = "B:WELLS.OAC";
    EXPECT_EQ(test.run([this](Program&) { loadRecords(program); }), Ending::Returned);
  }
};

}  // namespace oac::testing
