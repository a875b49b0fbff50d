#include "console/wait_screen.h"

#include "console/print_statement.h"

namespace oac {

void showWaitScreen(Console& console, std::string_view text, int column) {
  console.clearScreen();
  // On the cleared screen a tab to column 1 writes nothing.
  printStatement(console.screen(), {TabTo{column}, text});
}

}  // namespace oac
