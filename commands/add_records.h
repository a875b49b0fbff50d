#pragma once
// Menu key "1": new records into the next rows of the entry table, one screen
// each. An OAC that a row already holds opens that row for editing; "ZZZ" ends
// the entry and puts every record into OAC order.

#include "store/program.h"

namespace oac {

// Shown when all 200 rows are taken and a new OAC is typed.
inline constexpr const char* kTableFullText = "TABLE FULL - 200 RECORDS MAX";

void addRecords(Program& program);

}  // namespace oac
