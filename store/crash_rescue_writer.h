#pragma once
// The rescue of unsaved changes from inside a crash signal's handler: the same
// bytes as the rescue of a stop, written from the records as they stand, with
// no allocation and only async-signal-safe calls. Its places are worked out at
// each load and save (planCrashRescue).

#include "store/program.h"

namespace oac {

// Works out where a crash's rescue would go for the file last loaded or saved.
void planCrashRescue(Program& program);

// Writes the rescue when there are unsaved changes and shows one line under the
// last screen naming it (or saying it could not be written).
void writeRescueOnCrash(const Program& program) noexcept;

}  // namespace oac
