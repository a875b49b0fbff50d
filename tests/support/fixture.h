#pragma once
// Byte-exact fixture files under tests/fixtures/.

#include <fstream>
#include <string>

namespace oac::testing {

inline std::string fixturePath(const std::string& name) {
  return std::string(OAC_FIXTURES) + "/" + name;
}

inline std::string readFixture(const std::string& name) {
  std::ifstream in(fixturePath(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace oac::testing
