#pragma once
// The record of an OAC typed again: shown in full with one key per field; each
// field key asks for a new value, any other key goes back to the entry.

#include "store/program.h"

namespace oac {

// Edits entryTable row; on the way back copies its fields other than the OAC
// into the same row of the sorted table and gives back the entry's row.
void editDuplicate(Program& program, int row);

}  // namespace oac
