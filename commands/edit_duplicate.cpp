/*
 * Runs an edit loop on one entry row: draw the record and the key list, read a key, change the
 * field it names, and draw again. The first key that names no field ends the loop; the edited
 * fields are then mirrored into the sorted table and the record count drops by one. That last step
 * undoes the increment addRecords makes before it asks for an OAC, so the two functions have to
 * stay in step.
 */
#include "commands/edit_duplicate.h"

#include <string>

#include "commands/stored_text_checks.h"
#include "console/print_statement.h"
#include "console/wait_screen.h"

namespace oac {

namespace {

constexpr int kRightLabelColumn = 35;

// A closing ';' keeps the line open, so the next statement's TabTo puts the second label of a pair
// on the same line.
void showRecord(Screen& screen, const Record& record) {
  printStatement(screen, {"OAC", ',', record.oac});
  printStatement(screen, {"COUNTY", ',', record.county, ';'});
  printStatement(screen, {TabTo{kRightLabelColumn}, "STATE", ',', record.state});
  printStatement(screen, {"BASIN", ',', record.basin});
  printStatement(screen, {"PROSPECT", ',', record.prospect});
  printStatement(screen, {"OWNER", ',', record.owner});
  printStatement(screen, {"FOLD/TYPE", ',', record.foldType, ';'});
  printStatement(screen, {TabTo{kRightLabelColumn}, "YEAR SHOT", ',', record.yearShot});
  printStatement(screen, {"WATTI BASE", ',', record.wattiBase});
  printStatement(screen, {"TUBE FILE", ',', record.tubeFile});
  printStatement(screen, {"GROSS MILES", ',', record.grossMiles, ';'});
  printStatement(screen, {TabTo{kRightLabelColumn}, "NET MILES", ',', record.netMiles});
}

// Display text only: the keys that work are those in kTextKeys and kNumberKeys. "R" is in neither,
// so it leaves the screen just as any unlisted key does.
constexpr const char* kEditMenu[] = {
    "DUPLICATE OAC - EDIT BY:",
    "C= COUNTY",
    "S = STATE",
    "B = BASIN",
    "P = PROSPECT",
    "O = OWNER",
    "F = FOLD/TYPE",
    "Y = YEAR SHOT",
    "W = WATTI BASE",
    "T = TUBE FILE",
    "G = GROSS MILES",
    "N = NET MILES",
    "R = RETURN",
};

void showEditScreen(Console& console, const Record& record) {
  console.clearScreen();
  showRecord(console.screen(), record);
  printStatement(console.screen(), {""});
  for (const char* line : kEditMenu) printStatement(console.screen(), {line});
}

struct TextKey {
  const char* key;
  const char* prompt;
  std::string Record::*field;
};

// A key must appear once across both tables, since editField takes the first match and tries the
// text keys first.
constexpr TextKey kTextKeys[] = {
    {"C", "COUNTY", &Record::county},       {"S", "STATE", &Record::state},
    {"B", "BASIN", &Record::basin},         {"P", "PROSPECT", &Record::prospect},
    {"O", "OWNER", &Record::owner},         {"F", "FOLD/TYPE", &Record::foldType},
    {"Y", "YEAR SHOT", &Record::yearShot},  {"W", "WATTI BASE", &Record::wattiBase},
    {"T", "TUBE FILE", &Record::tubeFile},
};

struct NumberKey {
  const char* key;
  const char* prompt;
  Single Record::*field;
};

constexpr NumberKey kNumberKeys[] = {
    {"G", "GROSS MILES", &Record::grossMiles},
    {"N", "NET MILES", &Record::netMiles},
};

// Asks for the field of a field key and stores it; false for any other key.
bool editField(Console& console, Record& record, const std::string& key) {
  for (const TextKey& k : kTextKeys) {
    if (key != k.key) continue;
    record.*(k.field) = console.inputText(k.prompt, checkStoredText);
    return true;
  }
  for (const NumberKey& k : kNumberKeys) {
    if (key != k.key) continue;
    record.*(k.field) = console.inputNumber(k.prompt, checkStoredNumber);
    return true;
  }
  return false;
}

// Field by field rather than as a whole record, because assigning the record would also overwrite
// the OAC of the sorted row.
void copyBack(Console& console, const Record& from, Record& to) {
  to.county = from.county;
  showWaitScreen(console);
  to.state = from.state;
  to.basin = from.basin;
  to.prospect = from.prospect;
  to.owner = from.owner;
  to.grossMiles = from.grossMiles;
  to.netMiles = from.netMiles;
  to.foldType = from.foldType;
  to.yearShot = from.yearShot;
  to.wattiBase = from.wattiBase;
  to.tubeFile = from.tubeFile;
}

}  // namespace

void editDuplicate(Program& program, int row) {
  Console& console = program.console;
  RecordTables& tables = program.tables;
  // A reference, so each edit lands in the entry table at once and there is no way to cancel it.
  Record& record = tables.entryTable[row];
  for (;;) {
    showEditScreen(console, record);
    if (!editField(console, record, console.waitKey())) break;
    // Set after any field key, even when the value typed equals the old one.
    program.unsavedChanges = true;
  }
  // The OAC stays as it is; alphabetizing rebuilds the sorted table before
  // anything reads it.
  copyBack(console, record, tables.sortedTable[row]);
  // With 5 records, addRecords counts up to 6 and finds the typed OAC in row 2; this returns the
  // count to 5, and the next pass uses row 6 again.
  tables.recordCount -= 1;
}

}  // namespace oac
