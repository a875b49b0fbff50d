/*
 * Repeats one cycle: draw the menu, wait for a key, run the matching command to its end. Commands
 * share the one Program, so records added under one key are there for the next. Leaving the loop
 * is a plain return to the caller.
 */
#include "commands/main_menu.h"

#include <string>

#include "commands/add_records.h"
#include "commands/delete_record.h"
#include "commands/list_all_records.h"
#include "commands/search_records.h"
#include "console/print_statement.h"
#include "store/data_file_writer.h"

namespace oac {

namespace {

constexpr const char* kMenuLines[] = {
    "SELECT A NUMBER ",
    "   1 = ADD DATA, OR CHANGE EXISTING DATA BY OAC",
    "   2 = DELETE AN OAC",
    "   3 = PRINT ALL DATA ON SCREEN",
    "   4 = PRINT ALL DATA ON PRINTER",
    "   5 = SEARCH",
    "   6 = EXIT (DON'T FORGET TO SAVE CHANGES IF YOU WANT TO)",
    "   7 = SAVE CHANGES ON DISC",
};

void showMenu(Console& console) {
  console.clearScreen();
  for (const char* line : kMenuLines) printStatement(console.screen(), {line});
}

}  // namespace

void mainMenu(Program& program) {
  for (;;) {
    // Redrawn on each pass, because the commands write over the screen.
    showMenu(program.console);
    // Keys compare exactly: "8", letters, extended keys and code 3 redraw.
    const std::string key = program.console.waitKey();
    if (key == "1") {
      addRecords(program);
    } else if (key == "2") {
      deleteRecord(program);
    } else if (key == "3") {
      listAllRecords(program, Destination::Screen);
    } else if (key == "4") {
      listAllRecords(program, Destination::Printer);
    } else if (key == "5") {
      searchRecords(program);
    } else if (key == "6") {
      // Nothing is saved or asked here; unsavedChanges keeps its value for the caller.
      return;
    } else if (key == "7") {
      saveRecords(program);
    }
  }
}

}  // namespace oac
