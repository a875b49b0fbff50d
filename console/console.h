#pragma once
// The console: the screen model, the printer channel and the keyboard, over
// the host's display, key source and printer port. It reads typed lines
// through the line editor and splits them into items.

#include <string>
#include <string_view>
#include <vector>

#include "console/input_items.h"
#include "console/printer_channel.h"
#include "console/screen.h"
#include "host/display.h"
#include "host/key_source.h"
#include "host/printer_port.h"

namespace oac {

class Console {
 public:
  Console(host::Display& display, host::KeySource& keys, host::PrinterPort& printerPort);

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  PrinterChannel& printer() { return printer_; }

  void clearScreen();

  // "" when no key is waiting; one character; or code 0 and a scan code.
  std::string pollKey();
  // Presents the screen, then sleeps until a key comes.
  std::string waitKey();

  // The prompt, "? ", one edited line, its split into items; "?Redo from start"
  // and the prompt again until the line fits. The break key ends the program.
  std::vector<InputItem> promptedInput(std::string_view prompt, const std::vector<ItemKind>& kinds,
                                       const ItemCheck& check = {});
  std::string inputText(std::string_view prompt, const ItemCheck& check = {});
  Single inputNumber(std::string_view prompt, const ItemCheck& check = {});

  // Reads one line at the cursor; returns it when Enter is pressed.
  std::string lineEditor();
  bool insertMode() const { return insertMode_; }

  void beep();
  // Shows the screen with the cursor hidden, as at every wait outside the editor.
  void present();
  // Lets the display show long output as it goes (throttled by the display).
  void outputProgress();

 private:
  void present(host::CursorShape shape);
  // A refused line is answered on the screen, and the prompt comes again.
  void redo(bool overflow);

  host::Display& display_;
  host::KeySource& keys_;
  Screen screen_;
  PrinterChannel printer_;
  bool insertMode_ = false;
};

}  // namespace oac
