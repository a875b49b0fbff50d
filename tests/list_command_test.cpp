// oac list: the same bytes the printer gets from the screens, for the full
// listing and for a search.

#include <gtest/gtest.h>

#include <string>

#include "commands/main_menu.h"
#include "store/startup_dialogue.h"
#include "tests/support/fixture.h"
#include "tests/support/run_command.h"
#include "tests/support/test_program.h"

namespace oac {
namespace {

using testing::Ending;
using testing::runCommand;
using testing::TestProgram;

// The printer's bytes after a visit that loads SAMPLE and plays the menu keys.
std::string printedFromTheScreens(const std::string& menuKeys) {
  TestProgram t;
  t.folder.write("SAMPLE.OAC", testing::readFixture("../../examples/SAMPLE.OAC"));
  // The keys answer the start-up dialogue in order: drive A, Y to continue, N for no directory
  // listing, then the file name ended by Enter. The menu keys of the caller must come back to the
  // menu, because the closing 6 is read there and N answers what follows it.
  t.keys.type("A").type("Y").type("N").type("SAMPLE\r").type(menuKeys).type("6N");
  // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void.
  EXPECT_EQ(t.run([](Program& p) { startupDialogue(p, mainMenu); }), Ending::NormalEnd);
  return t.printer.bytes;
}

const std::string kSample = testing::fixturePath("../../examples/SAMPLE.OAC");

TEST(ListCommand, RawIsWhatMenuChoiceFourPrints) {
  const auto run = runCommand({"list", "--raw", kSample});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, printedFromTheScreens("4"));
}

TEST(ListCommand, RawWhereIsWhatASearchPrints) {
  struct Case {
    std::string where;
    std::string keys;
  };
  // In the keys, 5 opens the search, the next letter picks the field, the value ends with Enter
  // and the last P sends the result to paper. So "5P\rP" is PROSPECT with an empty value, then the
  // printer. The cases also cover a field name in small letters and a value meant to match no
  // record.
  for (const Case& c : {Case{"STATE=TX", "5STX\rP"}, Case{"county=KERN", "5CKERN\rP"},
                        Case{"OAC=nothing", "5Onothing\rP"}, Case{"PROSPECT=", "5P\rP"}}) {
    SCOPED_TRACE(c.where);
    const auto run = runCommand({"list", kSample, "--raw", "--where", c.where});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, printedFromTheScreens(c.keys));
  }
}

TEST(ListCommand, WithoutRawTheListingIsUtf8WithLineFeeds) {
  testing::TempFolder folder;
  // Bytes 90 and C9 are É and ╔ in code page 437, so both must come out as UTF-8 sequences of two
  // and three bytes.
  folder.write(
      "W.OAC",
      "\"\x90T\xC9\",\"C\",\"S\",\"B\"\r\n\"P\",\"O\",1,1\r\n\"F\",\"Y\",\"W\",\"T\"\r\n\x1A");
  const auto run = runCommand({"list", (folder.path() / "W.OAC").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  // The OAC's three characters, then blanks up to the next print zone.
  const std::string start = "\xC3\x89T\xE2\x95\x94" + std::string(11, ' ') + "\n       COUNTY: C";
  // Three characters and 11 blanks fill columns 1 to 14. The blanks are counted by characters, not
  // by the eight UTF-8 bytes.
  EXPECT_EQ(run.out.substr(0, start.size()), start);
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  EXPECT_EQ(run.out.substr(run.out.size() - 19), "TOTAL =  1  OAC'S\n\n");
}

TEST(ListCommand, WrongCommandLinesAndBrokenFiles) {
  // Status 2 stands for a wrong command line, status 1 for a file that can't be read or used.
  EXPECT_EQ(runCommand({"list"}).status, 2);
  EXPECT_EQ(runCommand({"list", kSample, "--where", "OWNER=X"}).status, 2);
  EXPECT_EQ(runCommand({"list", kSample, "--where", "STATE"}).status, 2);
  EXPECT_EQ(runCommand({"list", kSample, "--bogus"}).status, 2);
  const auto cut = runCommand({"list", testing::fixturePath("cut_short_record.oac")});
  EXPECT_EQ(cut.status, 1);
  EXPECT_NE(cut.err.find("cut_short_record.oac:6: Input past end"), std::string::npos) << cut.err;
  EXPECT_TRUE(cut.out.empty());
  const auto missing = runCommand({"list", "/nonexistent/W.OAC"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "oac: /nonexistent/W.OAC: File not found\n");
}

TEST(ListCommand, ATotalThatOverflowsIsADataProblem) {
  testing::TempFolder folder;
  std::string bytes;
  // Each mileage fits a single by itself, but 1.7E+38 + 1.7E+38 = 3.4E+38 lies beyond the largest
  // one, about 1.701412E+38.
  for (int i = 0; i < 2; ++i)
    bytes += "\"A\",\"\",\"\",\"\"\r\n\"\",\"\",1.7E+38,0\r\n\"\",\"\",\"\",\"\"\r\n";
  folder.write("BIG.OAC", bytes + "\x1A");
  const auto run = runCommand({"list", (folder.path() / "BIG.OAC").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Overflow in the totals"), std::string::npos);
}

}  // namespace
}  // namespace oac
