// oac: starts the host layers and the start-up dialogue, and ends the way the
// program was left.

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/subcommands.h"
#include "commands/main_menu.h"
#include "console/console.h"
#include "console/failures.h"
#include "host/command_printer_port.h"
#include "host/crash_rescue.h"
#include "host/file_printer_port.h"
#include "host/folder_disk.h"
#include "host/host_files.h"
#include "host/options.h"
#include "host/rescue_places.h"
#include "host/stop_signals.h"
#include "host/terminal.h"
#include "store/crash_rescue_writer.h"
#include "store/program.h"
#include "store/rescue_file.h"
#include "store/startup_dialogue.h"

namespace {

constexpr int kExitUsage = 2;

// Runs the program to one of its ends and writes what that end shows on the
// screen. Returns the exit status.
int runToTheEnd(oac::Program& program) {
  oac::Console& console = program.console;
  const auto stopped = [&](int signal) {
    host::takeUpStop();
    const auto rescue = oac::rescueUnsavedChanges(program);
    host::rescueAfterStopDone();
    if (rescue) oac::writeRescueNotice(console, *rescue);
    return 128 + signal;
  };
  try {
    oac::startupDialogue(program, oac::mainMenu);
  } catch (const oac::FatalFailure& failure) {
    // A disk or printer call that a stop signal cut short is the stop, not a
    // failure of the disk or the printer.
    if (const int signal = host::pendingStopSignal()) return stopped(signal);
    const auto rescue = oac::rescueUnsavedChanges(program);
    oac::writeFailureReport(console, failure);
    if (rescue) oac::writeRescueNotice(console, *rescue);
    return oac::kExitFailure;
  } catch (const oac::BreakKeyEnd&) {
    oac::writeBreakReport(console);
    return oac::kExitBreak;
  } catch (const oac::NormalEnd&) {
    oac::writeNormalEnd(console);
    return oac::kExitNormal;
  } catch (const host::StopSignal& stop) {
    return stopped(stop.signal);
  }
}

std::unique_ptr<host::PrinterPort> printerPortOf(const host::Options& options) {
  if (!options.printCommand) return std::make_unique<host::FilePrinterPort>(options.printer);
  return std::make_unique<host::CommandPrinterPort>(*options.printCommand, options.printEncoding);
}

// After the end, below the last screen: the description used in place of a
// TERM the machine does not know.
void tellTerminalType(const host::Terminal& terminal) {
  if (const auto& note = terminal.typeNote()) host::writeStandardError("oac: " + *note + "\n");
}

// While it lives, a crash signal rescues the program's unsaved changes.
struct CrashRescueOf {
  explicit CrashRescueOf(const oac::Program& program) {
    host::setCrashRescueHook(
        [](const void* context) {
          oac::writeRescueOnCrash(*static_cast<const oac::Program*>(context));
        },
        &program);
  }
  ~CrashRescueOf() { host::setCrashRescueHook(nullptr, nullptr); }
  CrashRescueOf(const CrashRescueOf&) = delete;
  CrashRescueOf& operator=(const CrashRescueOf&) = delete;
};

}  // namespace

int main(int argc, char** argv) {
  // oac COMMAND ...: runs without a terminal, and a closed pipe ends it as it
  // ends other tools.
  if (argc > 1) {
    cli::CommandOutput output;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto status = cli::runSubcommand(arguments, output)) {
      const bool written = host::writeStandardOutput(output.out);
      host::writeStandardError(output.err);
      if (!written) {
        host::writeStandardError("oac: standard output could not be written\n");
        return cli::kExitDataProblem;
      }
      return *status;
    }
  }

  host::ignoreWriteSignals();
  const host::ParsedOptions parsed = host::parseOptions(argc, argv);
  if (!parsed.options) {
    host::writeStandardError("oac: " + parsed.error + "\n" + host::usageText());
    return kExitUsage;
  }
  const host::Options& options = *parsed.options;
  if (options.action == host::Options::Action::Help) {
    host::writeStandardOutput(host::usageText() + "\n" + cli::commandsSummary());
    return 0;
  }
  if (options.action == host::Options::Action::Version) {
    host::writeStandardOutput(host::versionText());
    return 0;
  }
  if (const auto which = host::notATerminal()) {
    host::writeStandardError("oac: " + *which + " is not a terminal\n");
    return kExitUsage;
  }

  std::optional<host::Terminal> terminal;
  try {
    terminal.emplace();
  } catch (const std::runtime_error& error) {
    host::writeStandardError("oac: " + std::string(error.what()) + "\n");
    return kExitUsage;
  }

  // Anything else that goes wrong: the terminal is given back before the
  // message is written.
  try {
    const std::unique_ptr<host::PrinterPort> printer = printerPortOf(options);
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    host::FolderDisk disk(workingFolder, options.drives);
    disk.setRescueFallbacks(host::rescueFallbackFolders(workingFolder));
    oac::Console console(*terminal, *terminal, *printer);
    oac::Program program(console, disk);
    const CrashRescueOf crashRescue(program);
    const int status = runToTheEnd(program);
    console.present();
    terminal->restore();
    tellTerminalType(*terminal);
    // What the print command said about its failure goes below the last screen.
    if (const std::string detail = printer->failureDetail(); !detail.empty())
      host::writeStandardError("oac: " + detail + "\n");
    return status;
  } catch (const std::exception& error) {
    terminal->restore();
    tellTerminalType(*terminal);
    host::writeStandardError("oac: " + std::string(error.what()) + "\n");
    return oac::kExitFailure;
  }
}
