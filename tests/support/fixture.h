#pragma once
// Byte-exact fixture files under tests/fixtures/.

#include <string>

#include "tests/support/temp_folder.h"

namespace oac::testing {

inline std::string fixturePath(const std::string& name) {
  return std::string(OAC_FIXTURES) + "/" + name;
}

inline std::string readFixture(const std::string& name) { return fileBytes(fixturePath(name)); }

}  // namespace oac::testing
