#pragma once
// The rescue of unsaved changes when the program is ended by a failure or from
// outside: the records go, in the data file's own format, to a new file beside
// the data file, or where the disk falls back to when that fails. The user's
// own ends ("N" at the continue question, the break key) write nothing.

#include <optional>
#include <string>

#include "store/program.h"

namespace oac {

struct RescueOutcome {
  bool written = false;
  std::string fileName;  // when written: the name beside the data file, else the full path
};

// The rows a rescue writes: while records are being added, the new ones stand
// only in the entry table, and the row being typed is not complete yet. The
// count is within 0..kTableRows. (No allocation: a crash's rescue asks too.)
struct RescueRows {
  const RecordTable& table;
  int rows;
};
RescueRows rescueRows(const Program& program) noexcept;

// Nothing when there are no unsaved changes.
std::optional<RescueOutcome> rescueUnsavedChanges(Program& program);

// One line in capitals on the screen naming the rescue file, or saying that
// none could be written.
void writeRescueNotice(Console& console, const RescueOutcome& outcome);

}  // namespace oac
