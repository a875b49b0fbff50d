// The rescue written from inside a crash signal's handler gives the same bytes
// as the rescue of a stop, at the same places, without allocating.

#include "store/crash_rescue_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/folder_disk.h"
#include "store/data_file_reader.h"
#include "store/data_file_writer.h"
#include "tests/support/loaded_wells.h"
#include "tests/support/records.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

namespace fs = std::filesystem;
using testing::Ending;
using testing::LoadedWells;
using testing::TempFolder;

TEST(CrashRescue, WritesTheBytesOfTheDataFileForEveryKindOfItem) {
  LoadedWells wells;
  RecordTables& tables = wells.program.tables;
  tables.sortedTable[1] = {"A,B", "", "\"Q", "X Y", "P", "O", Single::nearest(-3),
                           Single::nearest(0.5), "F", "Y", "W", "T"};
  // 12345678 lies below 16777216, 2 to the 24th, so a single holds it exactly and any difference
  // comes from how the number is written out.
  tables.sortedTable[2] = {"BIG", "C", "S", "B", "P", "O", Single::nearest(12345678),
                           Single::nearest(0), "F", "Y", "W", std::string(200, 'T')};
  tables.sortedTable[3] = {"SMALL", "C", "S", "B", "P", "O", Single::nearest(1e-20),
                           Single::nearest(12.5), "F", "Y", "W", "T"};
  // Without this flag the rescue writes nothing, and the comparison would have no file to read.
  wells.program.unsavedChanges = true;
  writeRescueOnCrash(wells.program);
  // The expected bytes come from dataFileBytes instead of a literal, so the test holds the two
  // writers to each other and not to a fixed text.
  EXPECT_EQ(wells.data.read("WELLS.OAC.rescue"), dataFileBytes(tables.sortedTable, 3));
}

TEST(CrashRescue, RowsCountedAsTheRescueOfAStopCountsThem) {
  struct RowsCase {
    const char* what;
    bool adding;
    int recordCount;
    bool entryTable;
    int rows;
  };
  for (const RowsCase& c :
       {RowsCase{"every record deleted", false, 0, false, 0},
        RowsCase{"the sorted records", false, 3, false, 3},
        RowsCase{"while adding: the entry rows before the one typed", true, 5, true, 4}}) {
    SCOPED_TRACE(c.what);
    // Fresh wells for each case: a rescue left by the case before would take the name and push the
    // next one to another.
    LoadedWells wells;
    RecordTables& tables = wells.program.tables;
    // The numbers 101 to 105 keep the entry rows apart from the loaded records, so a rescue of the
    // wrong table shows in the bytes.
    for (int row = 1; row <= 5; ++row) tables.entryTable[row] = testing::numberedRecord(100 + row);
    tables.recordCount = c.recordCount;
    wells.program.addingRecords = c.adding;
    wells.program.unsavedChanges = true;
    writeRescueOnCrash(wells.program);
    EXPECT_EQ(wells.data.read("WELLS.OAC.rescue"),
              dataFileBytes(c.entryTable ? tables.entryTable : tables.sortedTable, c.rows));
  }
}

TEST(CrashRescue, NothingIsWrittenWithoutUnsavedChanges) {
  LoadedWells wells;
  writeRescueOnCrash(wells.program);
  EXPECT_FALSE(fs::exists(wells.data.path() / "WELLS.OAC.rescue"));
}

TEST(CrashRescue, NeverOverAFileAndInTheFallbackWhenTheFolderIsGone) {
  LoadedWells wells;
  const fs::path state = wells.places.path() / "state";
  // The wells already have their places by now, so the new fallback counts only once
  // planCrashRescue has run again.
  wells.disk.setRescueFallbacks({state});
  planCrashRescue(wells.program);  // the places as a load works them out
  wells.program.unsavedChanges = true;
  // With the first name taken, the rescue must go to the same name with .1 added.
  wells.data.write("WELLS.OAC.rescue", "older");
  writeRescueOnCrash(wells.program);
  EXPECT_EQ(wells.data.read("WELLS.OAC.rescue"), "older");
  EXPECT_EQ(wells.data.read("WELLS.OAC.rescue.1"), testing::numberedFile(3));

  // The places are not planned again here: the second rescue has to find the fallback from those
  // worked out while the folder still existed. The test never creates the state folder itself.
  fs::remove_all(wells.data.path());
  writeRescueOnCrash(wells.program);
  EXPECT_EQ(testing::fileBytes(state / "WELLS.OAC.rescue"), testing::numberedFile(3));
  // The mask keeps just the nine permission bits, so this asks for mode 0600, readable and
  // writable by the owner alone.
  EXPECT_EQ(fs::status(state / "WELLS.OAC.rescue").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST(CrashRescue, ASaveWorksThePlacesOutForTheFileSaved) {
  LoadedWells wells;
  // The path changes without a load, so only the save can bring OTHER.OAC into the places.
  wells.program.dataPath = "B:OTHER.OAC";
  ASSERT_EQ(wells.test.run([&](Program&) { saveRecords(wells.program); }), Ending::Returned);
  ASSERT_EQ(wells.program.crashRescuePlaces.count, 1);
  EXPECT_EQ(std::string(wells.program.crashRescuePlaces.paths[0]),
            (wells.data.path() / "OTHER.OAC.rescue").string());
}

// The held file's own host name, whatever its case, names the rescue after a
// load and after a save alike.
TEST(CrashRescue, ThePlacesFollowTheHeldFilesHostName) {
  TempFolder data, places;
  testing::TestProgram test;
  host::FolderDisk disk{places.path(), {{'B', data.path()}}};
  Program program{test.console, disk};
  data.write("Wells.oac", testing::numberedFile(3));
  program.dataPath = "B:WELLS.OAC";
  const std::string expected = (data.path() / "Wells.oac.rescue").string();
  // The lambda ignores the program that run hands it and loads the local one, whose disk maps
  // drive B to the data folder.
  ASSERT_EQ(test.run([&](Program&) { loadRecords(program); }), Ending::Returned);
  ASSERT_EQ(program.crashRescuePlaces.count, 1);
  EXPECT_EQ(std::string(program.crashRescuePlaces.paths[0]), expected);
  // Clearing the count forces the save to work the places out anew; otherwise the load's result
  // would satisfy the checks below.
  program.crashRescuePlaces.count = 0;
  ASSERT_EQ(test.run([&](Program&) { saveRecords(program); }), Ending::Returned);
  ASSERT_EQ(program.crashRescuePlaces.count, 1);
  EXPECT_EQ(std::string(program.crashRescuePlaces.paths[0]), expected);
}

}  // namespace
}  // namespace oac
