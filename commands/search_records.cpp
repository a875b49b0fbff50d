/*
 * Asks for a field, a value and a destination, then collects the matching rows of the sorted table
 * and lists them. One table of choices drives the screen, the key lookup and the lookup by name.
 * The steps also work without the prompts: set hitCount to 0, call findHits, then listResults.
 */
#include "commands/search_records.h"

#include <string>

#include "commands/record_listing.h"
#include "console/print_statement.h"

namespace oac {

namespace {

struct SearchChoice {
  const char* key;
  const char* choice;
  const char* prompt;
  SearchField field;
};

// The names inside the braces carry no trailing blank, unlike the prompts, because
// searchFieldNamed compares them exactly.
constexpr SearchChoice kSearchFields[] = {
    {"O", "(O)AC", "OAC ", {"OAC", &Record::oac}},
    {"C", "(C)OUNTY", "COUNTY ", {"COUNTY", &Record::county}},
    {"S", "(S)TATE", "STATE ", {"STATE", &Record::state}},
    {"B", "(B)ASIN", "BASIN ", {"BASIN", &Record::basin}},
    {"P", "(P)ROSPECT", "PROSPECT ", {"PROSPECT", &Record::prospect}},
};

void showSearchScreen(Console& console) {
  Screen& screen = console.screen();
  printStatement(screen, {"SEARCH ON"});
  // The blank fills column 1 and the ',' reaches column 15.
  for (const SearchChoice& choice : kSearchFields)
    printStatement(screen, {" ", ',', choice.choice});
  printStatement(screen, {""});
}

// Capitals only: "c" and the extended keys lead back to the menu.
const SearchChoice* fieldOfKey(const std::string& key) {
  for (const SearchChoice& choice : kSearchFields)
    if (key == choice.key) return &choice;
  return nullptr;
}

}  // namespace

void searchRecords(Program& program) {
  Console& console = program.console;
  RecordTables& tables = program.tables;
  console.clearScreen();
  showSearchScreen(console);
  const SearchChoice* chosen = fieldOfKey(console.waitKey());
  // Leaves before hitCount is touched, so the earlier result rows and their count stay as they
  // were.
  if (chosen == nullptr) return;

  // addHit only counts upward, so without this reset new hits would follow those of the last
  // search.
  tables.hitCount = 0;
  // Only compared, never stored as a field: no check beyond the prompt's own.
  const std::string searchValue = console.inputText(chosen->prompt);
  printStatement(console.screen(), {"PRINT ON (S)CREEN OR (P)RINTER "});
  const std::string destinationKey = console.waitKey();
  printStatement(console.screen(), {""});

  findHits(program, chosen->field, searchValue);
  // Only a capital "P" selects the printer; "p" or any other key lists on the screen.
  listResults(program, destinationKey == "P" ? Destination::Printer : Destination::Screen);
}

// The pointer leads into a constant table that lasts as long as the program, so callers may keep
// it; null means no such name.
const SearchField* searchFieldNamed(std::string_view name) {
  for (const SearchChoice& choice : kSearchFields)
    if (name == choice.field.name) return &choice.field;
  return nullptr;
}

void findHits(Program& program, const SearchField& field, std::string_view searchValue) {
  RecordTables& tables = program.tables;
  const int limit = tables.recordCount;
  for (int row = 1; row <= limit; ++row)
    if (compareText(tables.sortedTable[row].*(field.field), searchValue) == 0) addHit(program, row);
}

// The count goes up first because it names the place to fill: with hitCount 0 and a match in row
// 7, row 7 becomes result row 1.
void addHit(Program& program, int row) {
  program.tables.hitCount += 1;
  copyResultRow(program.tables, program.console, row);
}

void listResults(Program& program, Destination destination) {
  const RecordTables& tables = program.tables;
  listRecords(program.console, tables.resultTable, tables.hitCount, destination,
              PaperForm::SearchResults);
}

}  // namespace oac
