#include "store/data_path.h"

#include <gtest/gtest.h>

#include <string>

#include "host/dos_name.h"
#include "host/key_codes.h"

namespace oac {
namespace {

struct PathCase {
  std::string dataPath;
  const char* hostName;  // nullptr: malformed, "Bad file number"
  char drive = 'A';
};

const PathCase kPathCases[] = {
    {"A:WELLS.OAC", "WELLS.OAC"},
    {"a:wells.OAC", "WELLS.OAC"},
    {"b:Wells.OAC", "WELLS.OAC", 'B'},
    {"Y:WELLS.OAC", "WELLS.OAC", 'Y'},
    {"@:WELLS.OAC", "WELLS.OAC", '@'},
    {"A:WELLS.DAT.OAC", "WELLS.DAT"},         // a typed extension wins
    {"A:WELLS..OAC", "WELLS.OAC"},            // a name ending in a dot
    {"A:ABCDEFGH.OAC", "ABCDEFGH.OAC"},       // eight characters
    {"A:ABCDEFGHIJK.OAC", "ABCDEFGH.IJK"},    // the eleventh place ends the name
    {"A:AB CD.OAC", "AB CD.OAC"},             // inner blanks stay
    {"A:ABCDEFGH.DAT.OAC", "ABCDEFGH.DAT"},   // a dot after the eighth character
    {"A:ABCDEFGHIJK\t.OAC", "ABCDEFGH.IJK"},  // nothing after the eleventh place counts
    {"A:AB.C\x1f.OAC", nullptr},              // a character just below 20h
    {"A:.OAC", nullptr},                      // an empty name
    {"A:ABCDEFGHI.OAC", nullptr},             // nine characters
    {"A:ABCDEFGHIJ.OAC", nullptr},            // ten characters
    {"A:WELLS.D.OAC", nullptr},               // a one-character extension
    {"A:WELLS.DA.OAC", nullptr},              // a two-character extension
    {"A:WE\tLLS.OAC", nullptr},               // a control character
    {std::string("A:WE\0LLS.OAC", 12), nullptr},
    {"A:../WELLS.OAC", nullptr},              // nothing reaches outside the folder
    {"A:SUB/WELLS.OAC", nullptr},
    {"A:/etc/passwd.OAC", nullptr},
    {"A:..\\WELLS.OAC", nullptr},
    {"A:W\\ELLS.OAC", nullptr},
    {"Z:WELLS.OAC", nullptr},                 // drives end at Y
    {"z:WELLS.OAC", nullptr},
    {"1:WELLS.OAC", nullptr},
    {"[:WELLS.OAC", nullptr},
    {"`:WELLS.OAC", nullptr},
    {" :WELLS.OAC", nullptr},
    {"::WELLS.OAC", nullptr},                 // the drive key was the colon
    {"AB:WELLS.OAC", nullptr},
    // an extended key at the drive prompt
    {host::scanKey(host::ScanCode::kUp) + ":WELLS.OAC", nullptr},
    {"WELLS.OAC", nullptr},                   // no drive at all
};

TEST(DataPath, TurnsTheTextAfterTheColonIntoEightPlusThree) {
  for (const auto& c : kPathCases) {
    const auto file = diskFileOf(c.dataPath);
    if (c.hostName == nullptr) {
      EXPECT_FALSE(file) << c.dataPath << " gave " << host::hostFileName(file->name);
      continue;
    }
    ASSERT_TRUE(file) << c.dataPath;
    EXPECT_EQ(file->drive, c.drive) << c.dataPath;
    EXPECT_EQ(host::hostFileName(file->name), c.hostName) << c.dataPath;
  }
}

struct HostNameCase {
  const char* hostName;
  const char* shown;  // nullptr: the name has no eight-plus-three form
};

constexpr HostNameCase kHostNameCases[] = {
    {"WELLS.OAC", "WELLS.OAC"}, {"wells.oac", "WELLS.OAC"}, {"A.OAC", "A.OAC"},
    {"ABCDEFGH.OAC", "ABCDEFGH.OAC"}, {"README", "README"},
    {"LONGERNAME.OAC", nullptr}, {"WELLS.OACX", nullptr}, {".oac-save-1.tmp", nullptr},
    {".OAC", nullptr}, {"A.B.OAC", nullptr}, {"WELLS.", nullptr}, {"AB .OAC", nullptr},
    {"ABCDEFGHIJK", nullptr},
};

TEST(DataPath, HostFilesFitEightPlusThreeOnlyWhenTheirNameComesBack) {
  for (const auto& c : kHostNameCases) {
    const auto name = host::dosNameOfHostFile(c.hostName);
    if (c.shown == nullptr) {
      EXPECT_FALSE(name) << c.hostName;
    } else {
      ASSERT_TRUE(name) << c.hostName;
      EXPECT_EQ(host::hostFileName(*name), c.shown);
    }
  }
}

TEST(DataPath, StarStandsForTheRestOfItsPart) {
  const auto pattern = host::dosNameOfText("*.OAC", true);
  ASSERT_TRUE(pattern);
  EXPECT_EQ(*pattern, (host::DosName{"*", "OAC"}));
  EXPECT_TRUE(host::matchesPattern({"WELLS", "OAC"}, *pattern));
  EXPECT_TRUE(host::matchesPattern({"ABCDEFGH", "OAC"}, *pattern));
  EXPECT_FALSE(host::matchesPattern({"WELLS", "DAT"}, *pattern));
  EXPECT_FALSE(host::matchesPattern({"WELLS", "OA"}, *pattern));
  EXPECT_FALSE(host::matchesPattern({"WELLS", ""}, *pattern));
  EXPECT_TRUE(host::matchesPattern({"WELLS", "OAC"}, {"WE*", "OAC"}));
  EXPECT_FALSE(host::matchesPattern({"WELLS", "OAC"}, {"WELL", "OAC"}));
  EXPECT_TRUE(host::matchesPattern({"WELLS", "OAC"}, {"W?LLS", "*"}));
}

}  // namespace
}  // namespace oac
