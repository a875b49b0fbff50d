// A data file exported and imported again comes back byte for byte as a save
// would write it, and a file in the saved form comes back unchanged.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cli/record_export.h"
#include "console/number_text.h"
#include "store/data_file_format.h"
#include "store/data_file_reader.h"
#include "store/data_file_writer.h"
#include "tests/support/fixture.h"
#include "tests/support/records.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

namespace oac {
namespace {

using testing::runCommand;

std::vector<Record> loaded(const std::string& bytes) {
  DataFileReader reader(bytes);
  return readRecords(reader);
}

std::string savedForm(const std::vector<Record>& records) {
  auto table = std::make_unique<RecordTable>();
  int row = 0;
  for (const Record& record : records) (*table)[++row] = record;
  return dataFileBytes(*table, row);
}

// oac export FILE, then oac import of that CSV: the bytes written.
std::string exportedAndImported(const std::string& bytes) {
  testing::TempFolder folder;
  folder.write("IN.OAC", bytes);
  const auto exported = runCommand({"export", (folder.path() / "IN.OAC").string(), "-o",
                                    (folder.path() / "in.csv").string()});
  EXPECT_EQ(exported.status, 0) << exported.err;
  const auto imported = runCommand(
      {"import", (folder.path() / "in.csv").string(), (folder.path() / "OUT.OAC").string()});
  EXPECT_EQ(imported.status, 0) << imported.err;
  return folder.read("OUT.OAC");
}

const char* const kLoadableFixtures[] = {
    "empty.oac",           "garbage_after_end_byte.oac", "lf_only_lines.oac",
    "no_end_byte.oac",     "nul_bytes.oac",              "number_forms.oac",
    "one_item_per_line.oac", "one_record.oac", "only_end_byte.oac",
    "q_edited_in_several_fields_county_twice.oac",       "quoted_comma_and_numbers.oac",
    "twelve_items_one_line.oac", "unquoted_items.oac",   "visit_after.oac",
    "visit_before.oac",    "x_p_t_typed_saved_as_p_t_x.oac", "zero_records.oac",
};

// The bytes of a file as a save leaves them: load and save until nothing
// changes. (A number text of 7 digits can stand for a value whose own text
// differs in the last digit, so one round may not be enough.)
std::string settled(std::string bytes) {
  for (int round = 0; round < 5; ++round) {
    std::string again = savedForm(loaded(bytes));
    if (again == bytes) return bytes;
    bytes = std::move(again);
  }
  ADD_FAILURE() << "load and save do not settle";
  return bytes;
}

TEST(ExportImport, EveryDataFixtureComesBackAsASaveWritesIt) {
  for (const char* name : kLoadableFixtures) {
    SCOPED_TRACE(name);
    const std::string bytes = testing::readFixture(name);
    const std::string saved = savedForm(loaded(bytes));
    ASSERT_EQ(settled(saved), saved);
    EXPECT_TRUE(exportedAndImported(bytes) == saved);
  }
}

TEST(ExportImport, FilesInTheSavedFormComeBackUnchanged) {
  const std::string sample = testing::readFixture("../../examples/SAMPLE.OAC");
  ASSERT_FALSE(sample.empty());
  EXPECT_TRUE(exportedAndImported(sample) == sample);
  for (const char* name : {"one_record.oac", "number_forms.oac", "zero_records.oac",
                           "x_p_t_typed_saved_as_p_t_x.oac"}) {
    SCOPED_TRACE(name);
    const std::string bytes = testing::readFixture(name);
    ASSERT_TRUE(savedForm(loaded(bytes)) == bytes);
    EXPECT_TRUE(exportedAndImported(bytes) == bytes);
  }
}

// Any single the program can hold and load back, from a random bit pattern.
Single randomSingle(std::mt19937& random) {
  for (;;) {
    const std::uint32_t bits = random();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isfinite(f)) continue;
    const auto single = Single::tryNearest(static_cast<double>(f));
    if (!single) continue;
    if (textToNumber(numberFileText(*single)).overflow) continue;
    return *single;
  }
}

// A text of every code a stored text may hold: no double quote, no 1Ah, no NUL.
std::string randomText(std::mt19937& random) {
  std::string text(random() % 40, ' ');
  for (char& c : text) {
    do c = static_cast<char>(random() % 256);
    while (c == '"' || c == '\x1A' || c == '\0');
  }
  return text;
}

TEST(ExportImport, GeneratedFilesOverTheWholeNumberRangeComeBackUnchanged) {
  std::mt19937 random(20261224);
  for (int file = 0; file < 20; ++file) {
    std::vector<Record> records(200);
    for (Record& r : records) {
      for (std::string* text : testing::textFieldsOf(r)) *text = randomText(random);
      r.grossMiles = randomSingle(random);
      r.netMiles = randomSingle(random);
    }
    const std::string bytes = settled(savedForm(records));
    EXPECT_TRUE(exportedAndImported(bytes) == bytes) << "file " << file;
  }
}

TEST(ExportImport, JsonNumbersReadBackToTheSameSingle) {
  std::mt19937 random(7);
  for (int i = 0; i < 100000; ++i) {
    const Single value = randomSingle(random);
    const std::string text = cli::jsonNumber(value);
    EXPECT_EQ(Single::nearest(std::strtod(text.c_str(), nullptr)), value) << text;
  }
  // Below 2^-126 a single keeps 24 bits where a float keeps fewer.
  const Single tiny = Single::nearest(Single::kSmallest * 1.5 + Single::kSmallest / 8388608.0 * 3);
  EXPECT_EQ(Single::nearest(std::strtod(cli::jsonNumber(tiny).c_str(), nullptr)), tiny);
}

}  // namespace
}  // namespace oac
