// examples/SAMPLE.OAC is what the program saves for the sample inventory below.
// OAC_WRITE_SAMPLE=1 oac_tests --gtest_filter='SampleFile.*' writes it afresh.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "store/data_file_reader.h"
#include "store/data_file_writer.h"
#include "tests/support/fixture.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

using testing::Ending;
using testing::TestProgram;

// Two levels up from the fixtures folder, so the tests read and write the sample in the source
// tree and not a copy.
const std::string kSamplePath = std::string(OAC_FIXTURES) + "/../../examples/SAMPLE.OAC";

Record sample(const char* oac, const char* county, const char* state, const char* basin,
              const char* prospect, const char* owner, double gross, double net,
              const char* foldType, const char* yearShot, const char* wattiBase,
              const char* tubeFile) {
  // The mileages are held in single precision. The values below are all exact there, such as
  // 59.375 and 12500000, so rounding cannot change the saved text.
  return {oac, county, state, basin, prospect, owner, Single::nearest(gross),
          Single::nearest(net), foldType, yearShot, wattiBase, tubeFile};
}

// In OAC order, as alphabetizing leaves them.
std::vector<Record> sampleInventory() {
  // Some rows are there for their edge cases. OK-720 has a comma inside the owner, NM-211 has an
  // empty text, several rows have a net of 0, and OK-715 has a gross of eight digits.
  // OK-ANADARKO-12 follows OK-720 because letters sort after digits. A row added here has to keep
  // the order and changes the count of 25 checked by the loading test.
  return {
      sample("AR-114", "COLUMBIA", "AR", "ARKLA", "MAGNOLIA", "HUNT PETROLEUM", 42.5, 42.5,
             "2D 24F", "1979",
             "W-114", "T-0112"),
      sample("AR-115", "UNION", "AR", "ARKLA", "SMACKOVER", "HUNT PETROLEUM", 18.25, 0, "2D 12F",
             "1980", "W-115",
             "T-0113"),
      sample("CA-201", "KERN", "CA", "SAN JOAQUIN", "ELK HILLS", "OCCIDENTAL", 126, 63, "2D 48F",
             "1983", "W-201",
             "T-0240"),
      sample("CA-202", "KERN", "CA", "SAN JOAQUIN", "LOST HILLS", "CHEVRON", 88.75, 88.75, "3D",
             "1986", "W-202",
             "T-0241"),
      sample("CA-310", "VENTURA", "CA", "VENTURA", "OAK RIDGE", "UNOCAL", 34.5, 12, "2D 24F",
             "1982", "W-310",
             "T-0255"),
      sample("CO-050", "WELD", "CO", "DENVER-JULESBURG", "WATTENBERG", "AMOCO", 210, 105, "2D 12F",
             "1981",
             "W-050", "T-0301"),
      sample("CO-051", "ADAMS", "CO", "DENVER-JULESBURG", "SPINDLE", "AMOCO", 64.5, 64.5, "2D 12F",
             "1981", "W-051",
             "T-0302"),
      sample("KS-075", "BARTON", "KS", "CENTRAL KANSAS UPLIFT", "CHASE-SILICA", "MOBIL", 55, 27.5,
             "2D 24F", "1978",
             "W-075", "T-0320"),
      sample("KS-076", "HASKELL", "KS", "HUGOTON", "HUGOTON EMBAYMENT", "ANADARKO", 143.25, 0,
             "2D 24F", "1984",
             "W-076", "T-0321"),
      sample("LA-400", "CADDO", "LA", "NORTH LOUISIANA SALT", "CADDO PINE ISLAND", "PENNZOIL", 29.5,
             29.5, "2D 12F",
             "1977", "W-400", "T-0410"),
      sample("LA-401", "LAFOURCHE", "LA", "GULF COAST", "GOLDEN MEADOW", "TEXACO", 76, 38, "2D 48F",
             "1985", "W-401",
             "T-0411"),
      sample("MS-090", "JASPER", "MS", "BLACK WARRIOR", "HEIDELBERG", "SHELL", 22.75, 22.75,
             "2D 24F", "1980",
             "W-090", "T-0430"),
      sample("MT-601", "RICHLAND", "MT", "WILLISTON", "SIDNEY", "BURLINGTON", 312.5, 156.25,
             "2D 12F", "1982",
             "W-601", "T-0501"),
      sample("ND-610", "MCKENZIE", "ND", "WILLISTON", "NESSON ANTICLINE", "AMERADA HESS", 184, 184,
             "2D 24F",
             "1983", "W-610", "T-0502"),
      sample("NM-210", "EDDY", "NM", "PERMIAN", "INDIAN BASIN", "MARATHON", 97.5, 48.75, "3D",
             "1987", "W-210",
             "T-0520"),
      sample("NM-211", "LEA", "NM", "PERMIAN", "VACUUM", "PHILLIPS", 61.25, 0, "2D 24F", "1981", "",
             "T-0521"),
      sample("OK-715", "GRADY", "OK", "ANADARKO", "CHICKASHA", "CONOCO", 12500000, 125, "2D 12F",
             "1985", "W-715",
             "T-0602"),
      sample("OK-720", "PAYNE", "OK", "CHEROKEE PLATFORM", "CUSHING", "SUN, OIL DIV.", 33.5, 33.5,
             "2D 12F", "1976",
             "W-720", "T-0603"),
      sample("OK-ANADARKO-12", "CADDO", "OK", "ANADARKO", "CEMENT", "KERR-MCGEE", 405, 202.5,
             "2D 48F", "1984",
             "W-712", "T-0601"),
      sample("TX-101", "MIDLAND", "TX", "PERMIAN", "SPRABERRY TREND", "MOBIL", 250, 125, "2D 24F",
             "1979", "W-101",
             "T-0701"),
      sample("TX-102", "ECTOR", "TX", "PERMIAN", "GOLDSMITH", "EXXON", 118.75, 59.375, "2D 24F",
             "1980", "W-102",
             "T-0702"),
      sample("TX-150", "HARRIS", "TX", "GULF COAST", "GOOSE CREEK", "HUMBLE", 45, 45, "2D 48F",
             "1982", "W-150",
             "T-0720"),
      sample("TX-151", "NUECES", "TX", "GULF COAST", "SAXET", "TENNECO", 67.5, 0, "2D 24F", "1983",
             "W-151",
             "T-0721"),
      sample("WY-800", "NATRONA", "WY", "POWDER RIVER", "SALT CREEK", "MARATHON", 156, 78, "2D 12F",
             "1978", "W-800",
             "T-0801"),
      sample("WY-801", "SWEETWATER", "WY", "GREEN RIVER", "PATRICK DRAW", "CHAMPLIN", 201.5, 100.75,
             "2D 24F",
             "1986", "W-801", "T-0802"),
  };
}

// Guards the saved format: a change in quoting, number layout, line ends or filler shows up as a
// difference from the stored sample.
TEST(SampleFile, IsWhatTheProgramSavesForTheSampleInventory) {
  TestProgram test;
  const auto records = sampleInventory();
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Rows count from 1 while the vector counts from 0. Both tables get the same rows in the same
    // order, as they would stand after a load of a sorted file.
    test.program.tables.entryTable[i + 1] = records[i];
    test.program.tables.sortedTable[i + 1] = records[i];
  }
  // The count decides how many rows are saved; filling the tables alone would not put them into
  // the file.
  test.program.tables.recordCount = static_cast<int>(records.size());
  // Drive A is the test's own folder, so the save does not touch the stored sample.
  test.program.dataPath = "A:SAMPLE.OAC";
  ASSERT_EQ(test.run(saveRecords), Ending::Returned);
  const std::string saved = test.folder.read("SAMPLE.OAC");
  // The variable only has to exist; even "0" or an empty value writes the sample. Binary mode
  // keeps the bytes as saved, and the temporary stream is closed at the end of the statement, so
  // the comparison below already reads the new file. A refreshing run therefore passes whatever
  // the format has become, and the difference has to be judged from the changed sample itself.
  if (std::getenv("OAC_WRITE_SAMPLE") != nullptr)
    std::ofstream(kSamplePath, std::ios::binary) << saved;
  EXPECT_EQ(testing::fileBytes(kSamplePath), saved);
}

// Covers the way back: a value that the loader reads differently from how the save writes it would
// alter the bytes.
TEST(SampleFile, LoadsAndSavesAgainByteForByte) {
  TestProgram test;
  const std::string sample = testing::fileBytes(kSamplePath);
  // An empty sample ends the test here, before the load could fail for a less obvious reason.
  ASSERT_FALSE(sample.empty());
  // Works on a copy, because the save below replaces the file it loaded.
  test.folder.write("SAMPLE.OAC", sample);
  test.program.dataPath = "A:SAMPLE.OAC";
  ASSERT_EQ(test.run(loadRecords), Ending::Returned);
  // The number of rows in sampleInventory. It is checked before the save, so that a lost record is
  // reported as such and not only as differing bytes.
  EXPECT_EQ(test.program.tables.recordCount, 25);
  ASSERT_EQ(test.run(saveRecords), Ending::Returned);
  // The whole file is compared, the end byte and the filler after it included.
  EXPECT_EQ(test.folder.read("SAMPLE.OAC"), sample);
}

}  // namespace
}  // namespace oac
