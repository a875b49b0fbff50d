/*
 * Passes the sorted table, not the entry table, to listRecords, so rows appear in OAC order.
 */
#include "commands/list_all_records.h"

#include "commands/record_listing.h"

namespace oac {

void listAllRecords(Program& program, Destination destination) {
  const RecordTables& tables = program.tables;
  listRecords(program.console, tables.sortedTable, tables.recordCount, destination,
              PaperForm::FullListing);
}

}  // namespace oac
