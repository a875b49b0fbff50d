// oac check: each thing to know about a data file named once, with its record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fixture.h"
#include "tests/support/records.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

namespace oac {
namespace {

using testing::runCommand;
using testing::savedFileOf;
using namespace std::string_literals;

// Runs oac check on small data files built as strings and compares its output and exit status
// exactly. record writes one record as three CRLF lines, savedFileOf closes a run of records as a
// save does, and the table pairs such bytes with the lines expected on stdout. The first test
// gives each case a fresh folder; the second passes several files, a missing file and no file.
// Expected line numbers and byte offsets follow from record's exact layout, so changing a default
// there shifts them.
std::string record(const std::string& oac, const std::string& gross = "1",
                   const std::string& county = "\"C\"") {
  return "\"" + oac + "\"," + county + ",\"S\",\"B\"\r\n\"P\",\"O\"," + gross +
         ",2\r\n\"F\",\"Y\",\"W\",\"T\"\r\n";
}

struct CheckCase {
  const char* what;
  // A std::string and not a C string, because one case holds zero bytes.
  std::string bytes;
  std::vector<std::string> report;  // after "W.OAC", the lines of stdout
};

std::vector<CheckCase> checkCases() {
  std::string many;
  // The OACs differ, so that no duplicate is reported beside the excess. Their digits change the
  // size: 9 records of 49 bytes, 90 of 50 and 102 of 51 make 10143 bytes.
  for (int i = 1; i <= 201; ++i) many += record("W-" + std::to_string(i));
  return {
      {"a file as a save writes it",
       savedFileOf(record("A-1") + record("B-2")),
       {": 2 records, nothing to report"}},
      {"duplicate OACs",
       savedFileOf(record("A-1") + record("B-2") + record("A-1") + record("A-1")),
       {": 4 records", ":7: record 3 (OAC \"A-1\"): the same OAC as record 1",
        ":10: record 4 (OAC \"A-1\"): the same OAC as record 1"}},
      {"an OAC not in capitals",
       savedFileOf(record("a-1")),
       {": 1 record", ":1: record 1 (OAC \"a-1\"): the OAC is not in capitals"}},
      {"a number written another way",
       savedFileOf(record("A-1", "12.50") + record("B-2", "\"3\"")),
       {": 2 records",
        ":1: record 1 (OAC \"A-1\"): GROSS MILES is written 12.50, a save writes 12.5",
        ":4: record 2 (OAC \"B-2\"): GROSS MILES is written \"3\", a save writes 0"}},
      {"a number that would not load once saved",
       savedFileOf(record("A-1", "1.7014117E38")),
       {": 1 record", ":1: record 1 (OAC \"A-1\"): GROSS MILES would be saved as 1.701412E+38, "
                      "which does not load (Overflow)"}},
      {"a text that would not survive a save",
       savedFileOf(record("A-1", "1", "C\"D")),
       {": 1 record",
        ":1: record 1 (OAC \"A-1\"): COUNTY: holds a double quote, which a save does not keep"}},
      {"unquoted texts",
       savedFileOf(record("A-1", "1", "C")),
       {": 1 record", ":1: record 1 (OAC \"A-1\"): not written as a save writes it (quotes, blanks "
                      "or line ends)"}},
      {"bytes after the end mark",
       record("A-1") + "\x1A" + "junk"s + std::string(5, '\0'),
       {": 1 record",
        ":4: 9 bytes after the end mark (1Ah) are not zero filler; a save drops them"}},
      {"no end mark",
       record("A-1"),
       {": 1 record", ":4: no end mark (1Ah) after the last record; a save adds one"}},
      {"a record cut short",
       record("A-1") + "\"B-2\",\"C\"\r\n",
       {": 1 record", ":5: a load ends with \"Input past end\" at byte 60, in record 2"}},
      {"a number beyond the range",
       savedFileOf(record("A-1", "2E38")),
       {": 0 records", ":2: a load ends with \"Overflow\" at byte 27, in record 1"}},
      {"more than 200 records",
       savedFileOf(many),
       {": 201 records",
        ":601: more than 200 records: a load ends here with \"TOO MANY RECORDS - 200 MAX\""}},
      {"more than 200 records, the last cut short",
       many + "\"B-2\",\"C\"\r\n",
       {": 201 records",
        ":601: more than 200 records: a load ends here with \"TOO MANY RECORDS - 200 MAX\"",
        ":605: a load ends with \"Input past end\" at byte 10154, in record 202"}},
  };
}

TEST(CheckCommand, NamesEachProblemOnceWithItsRecord) {
  for (const CheckCase& c : checkCases()) {
    SCOPED_TRACE(c.what);
    testing::TempFolder folder;
    folder.write("W.OAC", c.bytes);
    const std::string path = (folder.path() / "W.OAC").string();
    const auto run = runCommand({"check", path});
    std::string expected;
    // The command prints the path as it was given. Comparing the whole output also fixes the order
    // of the lines.
    for (const std::string& line : c.report) expected += path + line + "\n";
    EXPECT_EQ(run.out, expected);
    // The summary line alone means nothing to report, status 0; a finding adds lines and makes it
    // 1.
    EXPECT_EQ(run.status, c.report.size() == 1 ? 0 : 1);
  }
}

TEST(CheckCommand, ReportsEveryFileAndFailsWhenAnyHasSomethingToReport) {
  const std::string good = testing::fixturePath("one_record.oac");
  const auto clean = runCommand({"check", good, testing::fixturePath("zero_records.oac")});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, good + ": 1 record, nothing to report\n" +
                           testing::fixturePath("zero_records.oac") +
                           ": 0 records, nothing to report\n");
  // The missing file comes first, to show that the good one after it is still checked.
  const auto mixed = runCommand({"check", "/nonexistent/W.OAC", good});
  EXPECT_EQ(mixed.status, 1);
  EXPECT_EQ(mixed.err, "oac: /nonexistent/W.OAC: File not found\n");
  EXPECT_EQ(mixed.out, good + ": 1 record, nothing to report\n");
  // No file at all is a wrong command line, which has a status of its own.
  EXPECT_EQ(runCommand({"check"}).status, 2);
}

}  // namespace
}  // namespace oac
