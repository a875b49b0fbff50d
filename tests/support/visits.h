#pragma once
// Whole visits of the program, from the start-up dialogue to its end.

#include <string>

#include "commands/main_menu.h"
#include "store/program.h"
#include "store/startup_dialogue.h"
#include "tests/support/test_program.h"

namespace oac::testing {

// The data file of a visit.
inline const std::string kVisitFile = "WELLS.OAC";

// One whole visit that ends with a save: drive A's WELLS.OAC holds `file` and
// is loaded (the keys "A", "Y", "N" and the name); `keys` are typed at the
// main menu; then "7" saves, "6" leaves the
// file and "N" ends the program. What the disk holds after it is
// t.folder.read(kVisitFile).
inline Ending visitThenSave(TestProgram& t, const std::string& file, const std::string& keys) {
  t.folder.write(kVisitFile, file);
  t.keys.type("AYNWELLS\r").type(keys).type("76N");
  return t.run([](Program& p) { startupDialogue(p, mainMenu); });
}

}  // namespace oac::testing
