#pragma once
// The program without a terminal: the screen model is drawn but shown nowhere,
// no key ever comes, and the printer's bytes are kept. The menu's own listing
// commands run on it unchanged.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "host/display.h"
#include "host/folder_disk.h"
#include "host/key_source.h"
#include "host/printer_port.h"
#include "store/program.h"

namespace cli {

class NoDisplay : public host::Display {
 public:
  void present(const host::ScreenCells&, host::CursorState) override {}
  void beep() override {}
};

class NoKeys : public host::KeySource {
 public:
  std::optional<std::string> pollKey() override { return std::nullopt; }
  std::string waitKey() override {
    throw std::logic_error("a command without a terminal waited for a key");
  }
};

class KeptPrinterPort : public host::PrinterPort {
 public:
  host::PrinterStatus send(std::uint8_t byte) override {
    bytes.push_back(static_cast<char>(byte));
    return host::PrinterStatus::Ready;
  }
  std::string bytes;
};

struct HeadlessProgram {
  NoDisplay display;
  NoKeys keys;
  KeptPrinterPort printer;
  host::FolderDisk disk{std::filesystem::path(".")};
  oac::Console console{display, keys, printer};
  oac::Program program{console, disk};
};

}  // namespace cli
