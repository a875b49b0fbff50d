// oac import: a CSV as spreadsheets write it becomes a data file; a CSV with
// problems gets every one of them listed, and nothing is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/records.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

namespace oac {
namespace {

using testing::runCommand;
using testing::savedFileOf;
using namespace std::string_literals;

// Runs the import command on CSV texts and checks its exit status, its error text and the bytes of
// the data file it makes. Most tests go through importCsv, which gives each run a folder of its
// own, so no run sees another's files; the expected bytes come from savedFileOf. The CSVs to be
// refused stand in a table, and one test takes them all, with and without a file already at the
// target. Rows written under this header are read by position: six commas after the OAC value
// comes GROSS MILES, then NET MILES.
const std::string kHeader = "OAC,COUNTY,STATE,BASIN,PROSPECT,OWNER,GROSS MILES,NET "
                            "MILES,FOLD/TYPE,YEAR SHOT,WATTI BASE,TUBE FILE\r\n";

// What is left of one run once its folder object is gone. The bytes stay empty when no file was
// made, so written is what tells a missing file from an empty one.
struct Imported {
  testing::CommandRun run;
  bool written = false;
  std::string bytes;
};

// Writes the CSV, and the existing target if one is given, then runs the command with the extra
// arguments after the two paths. A null existing means that the target is absent beforehand. The
// target is looked at whatever the status, so a refused run can be checked for what it left.
Imported importCsv(const std::string& csv, const std::vector<std::string>& extra = {},
                   const std::string* existing = nullptr) {
  testing::TempFolder folder;
  folder.write("in.csv", csv);
  if (existing) folder.write("WELLS.OAC", *existing);
  std::vector<std::string> arguments{"import", (folder.path() / "in.csv").string(),
                                     (folder.path() / "WELLS.OAC").string()};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  Imported imported;
  imported.run = runCommand(arguments);
  imported.written = std::filesystem::exists(folder.path() / "WELLS.OAC");
  if (imported.written) imported.bytes = folder.read("WELLS.OAC");
  return imported;
}

TEST(ImportCsv, ASpreadsheetsCsvImportsToTheExpectedBytes) {
  // A byte-order mark, LF line ends, the columns in another order and in lower
  // case, quoted fields with commas and doubled quotes left out, no last line end.
  const std::string csv =
      "\xEF\xBB\xBFnet miles,oac,County,state,basin,prospect,owner,gross miles,fold/type,year shot,"
      "watti base,tube file\n"
      "10,OAC-1,\"COUNTY A\",ST,BASIN A,\"PROSPECT, NORTH\",OWNER A,12.5,2D,1981,W-1,T-1\n"
      "\"-.25\",B-2,LEA,NM,\"\",,\"SMITH, JONES\",1E+07,3D,\"1990\",W\xC3\xA9,\xE2\x95\x90";
  // Columns are matched by name: the first value, 10, is NET MILES and is saved after the 12.5 of
  // GROSS MILES. Texts turn from UTF-8 to code page 437, so C3 A9 becomes the one byte 82h and E2
  // 95 90 becomes CDh.
  const Imported imported = importCsv(csv);
  EXPECT_EQ(imported.run.status, 0) << imported.run.err;
  EXPECT_EQ(imported.bytes, savedFileOf("\"OAC-1\",\"COUNTY A\",\"ST\",\"BASIN A\"\r\n"
                                        "\"PROSPECT, NORTH\",\"OWNER A\",12.5,10\r\n"
                                        "\"2D\",\"1981\",\"W-1\",\"T-1\"\r\n"
                                        "\"B-2\",\"LEA\",\"NM\",\"\"\r\n"
                                        "\"\",\"SMITH, JONES\",1E+07,-.25\r\n"
                                        "\"3D\",\"1990\",\"W\x82\",\"\xCD\"\r\n"));
}

TEST(ImportCsv, NumbersAreReadAsAPromptReadsThem) {
  const std::string csv = kHeader +
                          "A,,,,,,  -12.5  ,&H1F,,,,\r\n"
                          "B,,,,,,,9.000999,,,,\r\n";
  // Spaces around a number are dropped, &H1F is hexadecimal for 31, an empty GROSS MILES becomes
  // 0, and 9.000999 is saved as 9.001.
  const Imported imported = importCsv(csv);
  EXPECT_EQ(imported.run.status, 0) << imported.run.err;
  EXPECT_EQ(imported.bytes,
            savedFileOf("\"A\",\"\",\"\",\"\"\r\n\"\",\"\",-12.5,31\r\n\"\",\"\",\"\",\"\"\r\n"
                        "\"B\",\"\",\"\",\"\"\r\n\"\",\"\",0,9.001\r\n\"\",\"\",\"\",\"\"\r\n"));
}

TEST(ImportCsv, AnExistingFileIsReplacedOnlyWithReplace) {
  const std::string old = savedFileOf("");
  const std::string csv = kHeader + "A,,,,,,1,1,,,,\r\n";
  const Imported refused = importCsv(csv, {}, &old);
  EXPECT_EQ(refused.run.status, 1);
  // A refusal for an existing file ends with status 1, as problems in the CSV do; a wrong command
  // line ends with 2.
  EXPECT_NE(refused.run.err.find("exists; --replace replaces it"), std::string::npos);
  EXPECT_EQ(refused.bytes, old);
  const Imported replaced = importCsv(csv, {"--replace"}, &old);
  EXPECT_EQ(replaced.run.status, 0) << replaced.run.err;
  EXPECT_EQ(replaced.bytes,
            savedFileOf("\"A\",\"\",\"\",\"\"\r\n\"\",\"\",1,1\r\n\"\",\"\",\"\",\"\"\r\n"));
}

TEST(ImportCsv, ATargetTheProgramCannotOpenIsAWrongCommandLine) {
  const Imported imported = importCsv(kHeader, {});
  EXPECT_EQ(imported.run.status, 0);  // a header alone: zero records
  EXPECT_EQ(imported.bytes, savedFileOf(""));
  // importCsv always names its target WELLS.OAC, so the long name needs a run set up by hand.
  testing::TempFolder folder;
  folder.write("in.csv", kHeader);
  const auto run = runCommand({"import", (folder.path() / "in.csv").string(),
                               (folder.path() / "much-too-long-name.oac").string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "much-too-long-name.oac"));
}

struct HostileCase {
  const char* what;
  std::string csv;
  std::vector<std::string> problems;  // the lines of the report, in order
};

std::string rows(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "W-" + std::to_string(i) + ",,,,,,1,1,,,,\r\n";
  return text;
}

// The rows with NUL bytes need the s suffix: as plain literals they would end at the first NUL
// when joined to the header. One CSV may have several problems, and their order here is the order
// the report must have, by line and then by column.
std::vector<HostileCase> hostileCases() {
  // 1.7014117E38 can be read, but its saved form, rounded up to 1.701412E+38, could not be, so it
  // is refused as well. The arrow E2 86 92 is refused because its code page 437 code is 1Ah, which
  // ends a data file. The quoted "12,5" is a single field and so no number, while the bare 12,5 a
  // line earlier fills two columns.
  return {
      {"an unbalanced quote",
       kHeader + "A,,,,,,1,1,,,,\r\n\"B,,,,,,1,1,,,,\r\n",
       {"3: a quoted field is never closed"}},
      {"a 10 MB field",
       kHeader + "A," + std::string(10 * 1024 * 1024, 'X') + ",,,,,1,1,,,,\r\n",
       {"2: COUNTY: longer than 253 characters"}},
      {"NUL bytes",
       kHeader + "A,B\0C,,,,,1,1,,,,\r\n"s + "D,,,,,,1\0,1,,,,\r\n"s,
       {"2: COUNTY: holds a NUL byte", "3: GROSS MILES: not a number"}},
      {"too many and too few fields",
       kHeader + "A,,,,,,1,1,,,,,\r\nB,,,\r\n",
       {"2: 13 fields, the header has 12", "3: 4 fields, the header has 12"}},
      {"201 rows", kHeader + rows(201), {"202: more than 200 records: the tables hold 200"}},
      {"an unmappable character",
       kHeader + "A,\xE2\x82\xAC,,,,,1,1,,,,\r\n",
       {"2: COUNTY: the character U+20AC has no code page 437 code"}},
      {"a number that overflows",
       kHeader + "A,,,,,,1E39,1.7014117E38,,,,\r\n",
       {"2: GROSS MILES: Overflow",
        "2: NET MILES: Overflow: saved as 1.701412E+38, which does not read back"}},
      {"a double quote, the end-of-file code and a line break in texts",
       kHeader + "\"A\"\"\",\xE2\x86\x92,\"X\nY\",,,,1,1,,,,\r\n",
       {"2: OAC: holds a double quote", "2: COUNTY: holds the end-of-file code 1Ah",
        "2: STATE: holds the control character U+000A"}},
      {"text after a closing quote, bad UTF-8, not a number",
       kHeader + "\"A\"B,,,,,,1,1,,,,\r\nC,\xC3,,,,,12,5,,,,\r\nD,,,,,,\"12,5\",$1,,,,\r\n",
       {"2: text after the closing quote of field 1", "3: COUNTY: not UTF-8 at character 1",
        "4: GROSS MILES: not a number", "4: NET MILES: not a number"}},
      {"a header that does not name the fields",
       "OAC,COUNTY,STATE,BASIN,PROSPECT,OWNER,GROSS MILES,NET MILES,FOLD/TYPE,YEAR SHOT,WATTI BASE,"
       "TUBE FILE,OAC,COLOUR\r\n",
       {"1: column OAC given twice", "1: unknown column \"COLOUR\""}},
      {"a header missing a field",
       "OAC,COUNTY\r\n",
       {"1: no column STATE", "1: no column BASIN", "1: no column PROSPECT", "1: no column OWNER",
        "1: no column GROSS MILES", "1: no column NET MILES", "1: no column FOLD/TYPE",
        "1: no column YEAR SHOT", "1: no column WATTI BASE", "1: no column TUBE FILE"}},
      {"an empty file", "", {"1: no header row"}},
  };
}

TEST(ImportCsv, EveryProblemOfAHostileCsvIsListedAndNothingIsWritten) {
  const std::string old =
      savedFileOf("\"KEEP\",\"\",\"\",\"\"\r\n\"\",\"\",1,1\r\n\"\",\"\",\"\",\"\"\r\n");
  for (const HostileCase& c : hostileCases()) {
    SCOPED_TRACE(c.what);
    // Without --replace the target must not come into being; with it, the old file must keep its
    // bytes, so a bad CSV costs no data.
    for (const bool replace : {false, true}) {
      const Imported imported = importCsv(c.csv, replace ? std::vector<std::string>{"--replace"}
                                                         : std::vector<std::string>{},
                                          replace ? &old : nullptr);
      EXPECT_EQ(imported.run.status, 1);
      std::string expected;
      for (const std::string& problem : c.problems) expected += "oac: IN:" + problem + "\n";
      std::string report = imported.run.err;
      // The CSV's path, whatever the temporary folder is called.
      std::string shown;
      for (std::size_t at = 0; at < report.size();) {
        const std::size_t end = report.find('\n', at);
        std::string line = report.substr(at, end - at);
        const std::size_t csv = line.find("in.csv:");
        // Skips the seven characters of "in.csv:", leaving the line number and the message. Lines
        // without the path are kept as they are.
        if (csv != std::string::npos) line = "oac: IN:" + line.substr(csv + 7);
        shown += line + "\n";
        at = end + 1;
      }
      // Only the start is compared, since the statement that nothing was written is also in the
      // report.
      EXPECT_EQ(shown.substr(0, expected.size()), expected);
      EXPECT_NE(shown.find("WELLS.OAC was not written"), std::string::npos);
      if (replace)
        EXPECT_EQ(imported.bytes, old);
      else
        EXPECT_FALSE(imported.written);
    }
  }
}

}  // namespace
}  // namespace oac
