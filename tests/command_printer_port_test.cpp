// Printing through a command: small stand-in commands for a print queue.

#include "host/command_printer_port.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "commands/list_all_records.h"
#include "console/console.h"
#include "console/failures.h"
#include "console/print_statement.h"
#include "host/folder_disk.h"
#include "host/key_source.h"
#include "host/print_encoding.h"
#include "host/stop_signals.h"
#include "store/program.h"
#include "tests/support/fixture.h"
#include "tests/support/records.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/send_all.h"
#include "tests/support/silent_display.h"
#include "tests/support/stop_from_outside.h"
#include "tests/support/temp_folder.h"

namespace oac {
namespace {

using host::CommandPrinterPort;
using host::PrinterStatus;
using testing::sendAll;
using Words = std::vector<std::string>;
using namespace std::chrono_literals;

// Drives CommandPrinterPort with real child processes such as tee, sleep and short shell scripts,
// and looks at what they received, how they ended and whether they were reaped. A listing goes in
// through sendAll and is finished by endListing; the command starts at the first byte, and its
// failure can show in either call. Scripts leave their evidence, a pid or the job's bytes, in
// files of a temporary folder. The last tests print through the whole program and see the port's
// status as a FatalFailure. This limit keeps the cases that must time out short.
constexpr auto kShortLimit = 300ms;

// Ends the listing only when all its bytes went in; otherwise the status of the failed write is
// the result, so a test need not know in which step the command failed.
PrinterStatus printListing(host::PrinterPort& port, std::string_view bytes) {
  const PrinterStatus sent = sendAll(port, bytes);
  return sent == PrinterStatus::Ready ? port.endListing() : sent;
}

// A process that has been reaped is gone; a zombie would still answer.
bool gone(const testing::TempFolder& folder, const std::string& pidFile) {
  const std::string pid = folder.read(pidFile);
  // No pid means that the command never got as far as writing it. Answering false makes the test
  // fail instead of taking a missing process for a reaped one.
  if (pid.empty()) return false;
  // Signal 0 delivers nothing and just asks whether the process exists; ESRCH is the answer for
  // one that does not. stoi stops at the newline echo wrote.
  return ::kill(std::stoi(pid), 0) == -1 && errno == ESRCH;
}

// Each job in a file of its own: DIR/job.PID.
Words eachJobInAFile(const testing::TempFolder& folder) {
  // With sh -c the word after the script becomes $0, so the path needs no quoting inside the
  // script. $$ is the shell's own pid, which gives two jobs two files.
  return {"sh", "-c", "cat > \"$0.$$\"", (folder.path() / "job").string()};
}

std::vector<std::string> jobs(const testing::TempFolder& folder) {
  std::vector<std::string> contents;
  // The directory is read in no particular order, so a caller that expects more than one job has
  // to sort the result.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    if (entry.path().filename().string().starts_with("job."))
      contents.push_back(folder.read(entry.path().filename().string()));
  return contents;
}

TEST(CommandPrinterPort, EachListingIsOneJobStartedAtItsFirstByte) {
  testing::TempFolder folder;
  CommandPrinterPort port(eachJobInAFile(folder), CommandPrinterPort::Encoding::Cp437);
  // Ending a listing that never began succeeds and starts no command: there must be no job file
  // yet.
  EXPECT_EQ(port.endListing(), PrinterStatus::Ready);
  EXPECT_TRUE(jobs(folder).empty()) << "a job without a byte";
  EXPECT_EQ(printListing(port, "FIRST\r\nLISTING\r\n"), PrinterStatus::Ready);
  // The job has ended when the listing's end returns: its file is complete.
  EXPECT_EQ(jobs(folder), std::vector<std::string>{"FIRST\r\nLISTING\r\n"});
  EXPECT_EQ(printListing(port, "SECOND\r\n"), PrinterStatus::Ready);
  auto all = jobs(folder);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{"FIRST\r\nLISTING\r\n", "SECOND\r\n"}));
  EXPECT_EQ(port.failureDetail(), "");
}

TEST(CommandPrinterPort, ALongListingGoesThroughWhole) {
  testing::TempFolder folder;
  const auto out = folder.path() / "out";
  CommandPrinterPort port({"tee", out.string()}, CommandPrinterPort::Encoding::Cp437);
  std::string listing;
  // About 359,000 bytes, far more than a pipe holds by default on Linux (64 KiB), so the port has
  // to go on writing while tee empties the pipe.
  for (int line = 0; line < 5000; ++line)
    listing += "LINE " + std::to_string(line) + " " + std::string(60, 'X') + "\r\n";
  EXPECT_EQ(printListing(port, listing), PrinterStatus::Ready);
  EXPECT_EQ(folder.read("out"), listing);
}

TEST(CommandPrinterPort, Utf8TextWithLfOrTheRawBytes) {
  // In code page 437, 87h is c with cedilla (UTF-8 C3 A7) and 82h is e with acute (C3 A9). As Utf8
  // each CR LF also becomes a single LF; as Cp437 the bytes pass unchanged.
  const std::string printed = "CA\x87ON\r\n\x82\r\n";
  for (const auto encoding :
       {CommandPrinterPort::Encoding::Utf8, CommandPrinterPort::Encoding::Cp437}) {
    testing::TempFolder folder;
    CommandPrinterPort port({"tee", (folder.path() / "out").string()}, encoding);
    EXPECT_EQ(printListing(port, printed), PrinterStatus::Ready);
    EXPECT_EQ(folder.read("out"), encoding == CommandPrinterPort::Encoding::Utf8
                                      ? std::string("CA\xC3\xA7ON\n\xC3\xA9\n")
                                      : printed);
  }
}

struct OutcomeCase {
  const char* name;
  Words command;
  PrinterStatus status;
  const char* detail;  // a part of what the report says
};

TEST(CommandPrinterPort, EachOutcomeOfTheCommandIsAPrinterStatus) {
  testing::TempFolder folder;
  const auto notExecutable = folder.path() / "lp";
  folder.write("lp", "#!/bin/sh\ncat\n");
  // Readable but not executable: the file is found, and starting it fails with a permission error.
  std::filesystem::permissions(
      notExecutable, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Exit status 0 is still a Fault when the command has not read the listing. The two Timeout
  // cases differ in the detail: sleep leaves the short listing in the pipe and "took nothing",
  // while the script with cat takes it all and "did not end". What a command writes to stderr
  // follows its exit status in the detail.
  const OutcomeCase cases[] = {
      {"not existing", {"oac-test-no-such-command"}, PrinterStatus::NoPort, "cannot be started"},
      {"no such path", {"/nonexistent/lp"}, PrinterStatus::NoPort, "No such file or directory"},
      {"not executable", {notExecutable.string()}, PrinterStatus::NoPort, "Permission denied"},
      {"reads everything, exits 1",
       {"sh", "-c", "cat >/dev/null; echo 'lp: no queue' >&2; exit 1"},
       PrinterStatus::Fault,
       "exit status 1: lp: no queue"},
      {"exits at once without reading",
       {"sh", "-c", "exit 0"},
       PrinterStatus::Fault,
       "print command"},
      {"killed", {"sh", "-c", "cat >/dev/null; kill -9 $$"}, PrinterStatus::Fault, "signal 9"},
      {"never reads", {"sleep", "30"}, PrinterStatus::Timeout, "took nothing for 0.3 s"},
      {"reads everything, never ends",
       {"sh", "-c", "cat >/dev/null; exec sleep 30"},
       PrinterStatus::Timeout,
       "did not end"},
  };
  for (const OutcomeCase& c : cases) {
    CommandPrinterPort port(c.command, CommandPrinterPort::Encoding::Utf8, kShortLimit);
    EXPECT_EQ(printListing(port, "LINE\r\nLINE\r\n"), c.status) << c.name;
    EXPECT_NE(port.failureDetail().find(c.detail), std::string::npos)
        << c.name << ": " << port.failureDetail();
  }
}

// A command that takes nothing while the pipe fills is found out at the line
// that does not go in, and ended.
TEST(CommandPrinterPort, ACommandThatStopsReadingIsATimeoutAndIsReaped) {
  testing::TempFolder folder;
  const auto pidFile = (folder.path() / "pid").string();
  // exec keeps the pid, so the number the shell wrote is that of the sleep process itself.
  CommandPrinterPort port({"sh", "-c", "echo $$ > \"$0\"; exec sleep 30", pidFile},
                          CommandPrinterPort::Encoding::Cp437, kShortLimit);
  const std::string line = std::string(78, 'X') + "\r\n";
  PrinterStatus status = PrinterStatus::Ready;
  // Lines of 80 bytes fill a 64 KiB pipe after about 819, well before the bound of 10000, which
  // just keeps the loop from running on if no timeout comes.
  for (int i = 0; i < 10000 && status == PrinterStatus::Ready; ++i) status = sendAll(port, line);
  EXPECT_EQ(status, PrinterStatus::Timeout);
  // The port still exists and endListing was not called, so the failed write itself must have
  // ended and reaped the command.
  EXPECT_TRUE(gone(folder, "pid"));
}

TEST(CommandPrinterPort, EveryCommandIsReapedNeverLeftAZombie) {
  const Words commands[] = {{"true"}, {"false"}, {"cat"}, {"sleep", "30"}};
  for (const Words& command : commands) {
    testing::TempFolder folder;
    // The shell notes its pid in $0 and then turns into the command given in "$@", which therefore
    // runs under the noted pid.
    Words recorded = {"sh", "-c", "echo $$ > \"$0\"; exec \"$@\"",
                      (folder.path() / "pid").string()};
    recorded.insert(recorded.end(), command.begin(), command.end());
    {
      CommandPrinterPort port(recorded, CommandPrinterPort::Encoding::Cp437, kShortLimit);
      // The status is ignored, since it differs between these commands; what counts is that none
      // is left once the port is destroyed.
      printListing(port, "LINE\r\n");
    }
    EXPECT_TRUE(gone(folder, "pid")) << command[0];
  }
}

// The program ends in the middle of a listing: the job gets what was printed
// and is waited for.
TEST(CommandPrinterPort, AListingLeftOpenAtTheEndIsClosedAndWaitedFor) {
  testing::TempFolder folder;
  {
    CommandPrinterPort port(eachJobInAFile(folder), CommandPrinterPort::Encoding::Cp437);
    EXPECT_EQ(sendAll(port, "HALF\r\nA LI"), PrinterStatus::Ready);
  }
  EXPECT_EQ(jobs(folder), std::vector<std::string>{"HALF\r\nA LI"});
}

// Its output is thrown away and its errors kept, and it runs in a session of
// its own, without the terminal: nothing it writes reaches the screen.
TEST(CommandPrinterPort, TheCommandsOutputAndErrorsAreNotTheTerminal) {
  testing::TempFolder folder;
  // $$ stays the main shell's pid inside $( ), so readlink shows that shell's descriptors and not
  // the pipe of the substitution. The session is the sixth field of /proc/PID/stat, after five
  // that read throws away; it equals the pid in a session leader.
  CommandPrinterPort port(
      {"sh", "-c",
       "cat >/dev/null; o=$(readlink /proc/$$/fd/1 /proc/$$/fd/2); echo \"$o\" > \"$0\"; "
       "read -r _ _ _ _ _ session _ < /proc/$$/stat; [ \"$session\" = $$ ] && echo own >> \"$0\"",
       (folder.path() / "where").string()},
      CommandPrinterPort::Encoding::Utf8);
  EXPECT_EQ(printListing(port, "LINE\r\n"), PrinterStatus::Ready);
  const std::string where = folder.read("where");
  EXPECT_TRUE(where.starts_with("/dev/null\n")) << where;
  EXPECT_NE(where.find("memfd:"), std::string::npos) << where;
  EXPECT_TRUE(where.ends_with("\nown\n")) << "not a session of its own: " << where;
}

// The program ignores SIGPIPE for itself; the command must not inherit that.
TEST(CommandPrinterPort, TheCommandStartsWithNoSignalIgnoredOrHeld) {
  testing::TempFolder folder;
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  // Set before the first byte is sent, because the command starts then and would inherit an
  // ignored signal, even across exec. The old action comes back only after the listing has ended.
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &old), 0);
  CommandPrinterPort port(
      {"sh", "-c", "cat >/dev/null; exec grep -E '^Sig(Ign|Blk)' /proc/self/status > \"$0\"",
       (folder.path() / "sig").string()},
      CommandPrinterPort::Encoding::Utf8);
  EXPECT_EQ(printListing(port, "LINE\r\n"), PrinterStatus::Ready);
  sigaction(SIGPIPE, &old, nullptr);
  const std::string signals = folder.read("sig");
  // SIGPIPE is signal 13: bit 12 of the masks.
  for (const char* mask : {"SigBlk:", "SigIgn:"}) {
    const auto at = signals.find(mask);
    ASSERT_NE(at, std::string::npos) << signals;
    // The masks are hexadecimal with the lowest bit for signal 1, so SIGPIPE is 1000h. stoull
    // skips the tab after the label and stops at the line's end.
    const unsigned long long bits =
        std::stoull(signals.substr(at + std::strlen(mask)), nullptr, 16);
    EXPECT_EQ(bits & (1ull << 12), 0u) << mask << signals;
  }
}

// A stop from outside (SIGTERM) while the port waits for a command that takes
// nothing or does not end: the wait gives up at once, the command is ended
// and reaped, and the stop goes on to the program's end.
TEST(CommandPrinterPort, AStopWhileWaitingForTheCommandEndsTheWaitAndTheCommand) {
  struct StopCase {
    const char* name;
    const char* script;
    std::size_t lines;  // 2000 lines fill the pipe: the wait is in the write
  };
  const StopCase cases[] = {
      {"never reads, the listing fits the pipe", "exec sleep 30", 1},
      {"never reads, the listing fills the pipe", "exec sleep 30", 2000},
      {"reads everything, never ends", "cat >/dev/null; exec sleep 30", 1},
  };
  for (const StopCase& c : cases) {
    testing::TempFolder folder;
    host::catchStopSignals();
    // With a limit of 20 s the port's own timeout cannot be what ends the wait within the 5 s
    // checked below.
    CommandPrinterPort port({"sh", "-c", std::string("echo $$ > \"$0\"; ") + c.script,
                             (folder.path() / "pid").string()},
                            CommandPrinterPort::Encoding::Cp437, std::chrono::seconds(20));
    std::thread outside = testing::stopFromOutsideAfter(200ms);
    const auto start = std::chrono::steady_clock::now();
    try {
      // With 2000 lines, 160,000 bytes, the stop arrives inside sendAll; with one line the write
      // succeeds and it arrives in endListing. Both must throw StopSignal.
      for (std::size_t line = 0; line < c.lines; ++line)
        sendAll(port, std::string(78, 'X') + "\r\n");
      port.endListing();
      ADD_FAILURE() << c.name << ": no stop";
    } catch (const host::StopSignal& stop) {
      EXPECT_EQ(stop.signal, SIGTERM) << c.name;
    }
    // Joined before the handlers are released: a SIGTERM that came after the release would end the
    // test program.
    outside.join();
    host::releaseStopSignals();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << c.name;
    EXPECT_TRUE(gone(folder, "pid")) << c.name;
    // A stop is not a printer failure, so it leaves no detail.
    EXPECT_EQ(port.failureDetail(), "") << c.name;
  }
}

// A whole printed listing from the program, through a print command.
struct CommandProgram {
  testing::TempFolder folder;
  testing::ScriptedKeys keys;
  testing::SilentDisplay display;
  CommandPrinterPort port;
  host::FolderDisk disk{folder.path()};
  // Members are built in the order they are declared: the console is given the display, keys and
  // port, and the program the console and disk, so these must stay above their users.
  Console console{display, keys, port};
  Program program{console, disk};

  CommandProgram(Words command, CommandPrinterPort::Encoding encoding)
      : port(std::move(command), encoding, kShortLimit) {}
};

TEST(CommandPrinterPort, KeyFourPrintsTheListingAsUtf8Text) {
  testing::TempFolder out;
  CommandProgram t({"tee", (out.path() / "job").string()}, CommandPrinterPort::Encoding::Utf8);
  testing::putRecords(t.program, {testing::recordA100()});
  listAllRecords(t.program, Destination::Printer);
  // The fixture holds the printer's raw bytes, so it is converted the same way before the
  // comparison.
  EXPECT_EQ(out.read("job"),
            host::printerBytesAsUtf8(testing::readFixture("one_record_listing.prn")));
  EXPECT_EQ(out.read("job").find('\r'), std::string::npos);
}

TEST(CommandPrinterPort, APrintCommandThatCannotStartIsDeviceUnavailable) {
  CommandProgram t({"oac-test-no-such-command"}, CommandPrinterPort::Encoding::Utf8);
  try {
    listAllRecords(t.program, Destination::Printer);
    // Without this line a listing that raises no failure would pass the test unnoticed.
    ADD_FAILURE() << "no failure";
  } catch (const FatalFailure& failure) {
    EXPECT_EQ(failure.code, FailureCode::DeviceUnavailable);
  }
}

TEST(CommandPrinterPort, AFailingCommandIsADeviceFaultAtTheListingsEnd) {
  // cat takes the whole listing first, so the exit status can be known only when the listing ends.
  CommandProgram t({"sh", "-c", "cat >/dev/null; exit 3"}, CommandPrinterPort::Encoding::Utf8);
  try {
    listAllRecords(t.program, Destination::Printer);
    ADD_FAILURE() << "no failure";
  } catch (const FatalFailure& failure) {
    EXPECT_EQ(failure.code, FailureCode::DeviceFault);
  }
  EXPECT_NE(t.port.failureDetail().find("exit status 3"), std::string::npos);
}

}  // namespace
}  // namespace oac
