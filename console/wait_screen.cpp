#include "console/wait_screen.h"

#include "console/print_statement.h"

namespace oac {

void showWaitScreen(Console& console, std::string_view text, int column) {
  console.clearScreen();
  if (column > 1)
    printStatement(console.screen(), {TabTo{column}, text});
  else
    printStatement(console.screen(), {text});
}

}  // namespace oac
