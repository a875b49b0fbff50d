#include "store/startup_dialogue.h"

#include <new>

#include "console/directory_listing.h"
#include "console/failures.h"
#include "console/print_statement.h"
#include "store/data_file_reader.h"

namespace oac {

namespace {

[[noreturn]] void runDialogue(Program& program, const MainMenu& mainMenu) {
  Console& console = program.console;
  Screen& screen = console.screen();

  console.clearScreen();
  printStatement(screen, {"DEFAULT DRIVE"});
  program.driveLetter = console.waitKey();

  for (;;) {
    // Menu choice "6" comes back here; the drive is not asked again.
    console.clearScreen();
    printStatement(screen, {"CONTINUE (Y/N)"});
    if (console.waitKey() == "N") endProgram();

    console.clearScreen();
    printStatement(screen, {"LIST DIRECTORY OF *.OAC FILES (Y/N)", ';'});
    if (console.waitKey() != "N") {
      printStatement(screen, {""});
      printStatement(screen, {""});
      listDirectory(screen, program.disk, program.driveLetter + ":*.OAC");
    }
    printStatement(screen, {""});
    printStatement(screen, {""});

    program.fileName = console.inputText("data FILESPEC name (no ext)");
    program.dataPath = program.driveLetter + ":" + program.fileName + ".OAC";
    loadRecords(program);
    mainMenu(program);
  }
}

}  // namespace

// Memory that runs out anywhere is the store of texts having no room left: a
// fatal failure like any other, whose report and rescue main writes.
void startupDialogue(Program& program, const MainMenu& mainMenu) {
  try {
    runDialogue(program, mainMenu);
  } catch (const std::bad_alloc&) {
    reportFailure(FailureCode::OutOfStringSpace);
  }
}

}  // namespace oac
