// The builders of tests/support make files as the program saves them; the
// fixtures, written out once, hold them to it (the end byte and the filler
// of the last block among them).

#include <gtest/gtest.h>

#include "tests/support/fixture.h"
#include "tests/support/records.h"

namespace oac {
namespace {

using testing::readFixture;

TEST(RecordBuilders, TheFileFormsTheyBuildAreTheFixturesBytes) {
  EXPECT_EQ(testing::savedFileOf(""), readFixture("zero_records.oac"));
  EXPECT_EQ(testing::numberedFile(3), readFixture("three_numbered_records.oac"));
  EXPECT_EQ(testing::savedFileOf(testing::savedLinesOf("P", "2") + testing::savedLinesOf("T", "3") +
                                 testing::savedLinesOf("X", "1")),
            readFixture("x_p_t_typed_saved_as_p_t_x.oac"));
}

}  // namespace
}  // namespace oac
