#pragma once
// The rescue of unsaved changes when the program is ended by a failure or from
// outside: the records go, in the data file's own format, to a new file beside
// the data file. The user's own ends ("N" at the continue question, the break
// key) write nothing.

#include <optional>
#include <string>

#include "store/program.h"

namespace oac {

struct RescueOutcome {
  bool written = false;
  std::string fileName;  // when written
};

// Nothing when there are no unsaved changes.
std::optional<RescueOutcome> rescueUnsavedChanges(Program& program);

// One line in capitals on the screen naming the rescue file, or saying that
// none could be written.
void writeRescueNotice(Console& console, const RescueOutcome& outcome);

}  // namespace oac
