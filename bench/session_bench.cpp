// Measures the real binary in a pseudo-terminal at 80x25 against limit
// programs measured in the same run: start-up against a bare curses program,
// the screen and printer listings of 200 records against one write of the
// final screen and one append of the printout, loading and saving against the
// least crash-safe save. Also key echo, idle wakeups and peak memory. Prints
// one table row per figure with its ratio and target.
//
//   session_bench path/to/oac path/to/folder/of/the/limit/programs

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/pty_session.h"
#include "commands/list_all_records.h"
#include "store/data_file_reader.h"
#include "store/data_file_writer.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_program.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::msBetween;
using bench::PtySession;

constexpr const char* kListingEnd = "SPACE TO CONTINUE";

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// 200 records whose ten texts are 253 characters each: the largest file the
// tables hold.
std::string wideFile() {
  oac::testing::TestProgram test;
  oac::testing::putRecords(test.program, oac::testing::wideRecords(oac::kTableRows, 253));
  test.program.dataPath = "A:WIDE.OAC";
  test.run([](oac::Program& program) { oac::saveRecords(program); });
  return test.folder.read("WIDE.OAC");
}

// What a 200-record listing leaves: the final screen (rows up to the last
// that holds text) and the printout, by the program's own console.
struct Listing {
  std::vector<std::string> rows;
  std::string printout;
};

Listing listingOf200() {
  oac::testing::TestProgram test;
  test.folder.write("BIG.OAC", oac::testing::numberedFile(200));
  test.program.dataPath = "A:BIG.OAC";
  test.keys.type(" ");
  test.run([](oac::Program& program) {
    oac::loadRecords(program);
    oac::listAllRecords(program, oac::Destination::Screen);
    oac::listAllRecords(program, oac::Destination::Printer);
  });
  Listing listing{test.screenRows(), test.printer.bytes};
  while (!listing.rows.empty() && listing.rows.back().empty()) listing.rows.pop_back();
  return listing;
}

// The final screen as one write: clear, then the rows.
std::string screenInOneWrite(const std::vector<std::string>& rows) {
  std::string bytes = "\x1b[H\x1b[2J";
  for (std::size_t i = 0; i < rows.size(); ++i) bytes += (i ? "\r\n" : "") + rows[i];
  return bytes;
}

// The limit program's rounds, one for each request, in a process of its own
// that answers with each round's time.
class LeastSaveRounds {
 public:
  LeastSaveRounds(const fs::path& limits, const fs::path& folder, const std::string& name) {
    int requests[2], answers[2];
    if (pipe(requests) != 0 || pipe(answers) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(requests[0], 0);
      dup2(answers[1], 1);
      for (int fd : {requests[0], requests[1], answers[0], answers[1]}) close(fd);
      const std::string program = (limits / "least_save").string();
      execl(program.c_str(), program.c_str(), folder.c_str(), name.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(requests[0]);
    close(answers[1]);
    to_ = fdopen(requests[1], "w");
    from_ = fdopen(answers[0], "r");
  }
  ~LeastSaveRounds() {
    if (to_) std::fclose(to_);
    if (from_) std::fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  LeastSaveRounds(const LeastSaveRounds&) = delete;
  LeastSaveRounds& operator=(const LeastSaveRounds&) = delete;

  // One round's time in milliseconds, or -1 when the program failed.
  double round() {
    double ms = -1;
    if (!to_ || !from_ || std::fputs("go\n", to_) < 0 || std::fflush(to_) != 0 ||
        std::fscanf(from_, "%lf", &ms) != 1)
      return -1;
    return ms;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

struct LoadSaveTimes {
  double oac = -1;    // loading and then saving through the real disk layer
  double least = -1;  // the least crash-safe save of a file of the same size
};

// The medians of 51 rounds each, in milliseconds, taken in turn (which goes
// first alternates), so that both meet the same moments of the disk; one
// round of each before them is not counted. Each has a folder of its own
// holding its one file, the two side by side on the same file system: in one
// folder, the file system's work for one program's save lightens the other's.
LoadSaveTimes loadThenSaveAgainstLeast(const fs::path& limits) {
  oac::testing::TestProgram test;
  test.folder.write("BIG.OAC", oac::testing::numberedFile(200));
  test.program.dataPath = "A:BIG.OAC";
  const oac::testing::TempFolder leastFolder;
  leastFolder.write("LEAST.OAC", oac::testing::numberedFile(200));
  LeastSaveRounds least(limits, leastFolder.path(), "LEAST.OAC");
  auto oacRound = [&test] {
    const auto begin = Clock::now();
    oac::loadRecords(test.program);
    oac::saveRecords(test.program);
    return msBetween(begin, Clock::now());
  };
  oacRound();
  if (least.round() < 0) return {};
  std::vector<double> oacRounds, leastRounds;
  for (int i = 0; i < 51; ++i) {
    if (i % 2 == 0) oacRounds.push_back(oacRound());
    leastRounds.push_back(least.round());
    if (leastRounds.back() < 0) return {};
    if (i % 2 == 1) oacRounds.push_back(oacRound());
  }
  return {median(oacRounds), median(leastRounds)};
}

// From the start of the process to the first screen's text on the terminal.
double startUpMs(const std::vector<std::string>& argv, const fs::path& folder) {
  PtySession session(argv, folder);
  if (!session.waitFor("DEFAULT DRIVE")) return -1;
  return msBetween(session.started(), session.lastByte());
}

// From the key to the last byte of the listing's screen.
double screenListingMs(PtySession& session, const std::string& key) {
  const std::size_t before = session.output().size();
  const auto begin = Clock::now();
  session.send(key);
  if (!session.waitFor(kListingEnd, before)) return -1;
  session.settle(50);
  return msBetween(begin, session.lastByte());
}

long long sizeOf(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
}

// From the key to the last byte of the printout in the printer file.
double printerListingMs(PtySession& session, const fs::path& printer, std::size_t bytes) {
  const long long want = sizeOf(printer) + static_cast<long long>(bytes);
  const auto begin = Clock::now();
  session.send("4");
  const auto deadline = begin + std::chrono::seconds(5);
  while (sizeOf(printer) < want)
    if (Clock::now() > deadline) return -1;
  const double ms = msBetween(begin, Clock::now());
  session.settle(30);
  return ms;
}

// The oac session from its start to the main menu with BIG.OAC; the file name
// typed one key at a time, each key's echo counted.
bool openFile(PtySession& session, const std::string& name, double* bytesPerKey = nullptr) {
  if (!session.waitFor("DEFAULT DRIVE")) return false;
  session.send("A");
  if (!session.waitFor("CONTINUE")) return false;
  session.send("Y");
  if (!session.waitFor("LIST DIRECTORY")) return false;
  session.send("N");
  if (!session.waitFor("data FILESPEC")) return false;
  session.settle(50);
  std::size_t echoed = 0;
  for (char key : name) {
    const std::size_t before = session.output().size();
    session.send(std::string(1, key));
    session.waitFor(std::string(1, key), before);
    session.settle(30);
    echoed += session.output().size() - before;
  }
  if (bytesPerKey) *bytesPerKey = static_cast<double>(echoed) / static_cast<double>(name.size());
  const std::size_t before = session.output().size();
  session.send("\r");
  if (!session.waitFor("SELECT A NUMBER", before)) return false;
  session.settle(100);
  return true;
}

struct Figure {
  const char* name;
  double measured;
  const char* unit;
  double limit;  // negative: none
  double target;
  const char* targetText;
  bool ratioTarget;  // the target bounds measured/limit; else measured itself
};

void printTable(const std::vector<Figure>& figures) {
  std::printf("| %-50s | %11s | %11s | %7s | %-10s | %-4s |\n", "figure", "oac", "limit", "ratio",
              "target", "");
  std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(52, '-').c_str(), std::string(13, '-').c_str(),
              std::string(13, '-').c_str(), std::string(9, '-').c_str(),
              std::string(12, '-').c_str(), std::string(6, '-').c_str());
  for (const Figure& f : figures) {
    const bool hasLimit = f.limit > 0;
    const double ratio = hasLimit ? f.measured / f.limit : 0;
    const double judged = f.ratioTarget ? ratio : f.measured;
    const bool met = f.measured >= 0 && (!f.ratioTarget || hasLimit) && judged <= f.target;
    char measured[32], limit[32] = "-", ratioText[32] = "-";
    std::snprintf(measured, sizeof measured, "%.2f %s", f.measured, f.unit);
    if (hasLimit) {
      std::snprintf(limit, sizeof limit, "%.2f %s", f.limit, f.unit);
      std::snprintf(ratioText, sizeof ratioText, "%.2f x", ratio);
    }
    std::printf("| %-50s | %11s | %11s | %7s | %-10s | %-4s |\n", f.name, measured, limit,
                ratioText, f.targetText, met ? "met" : "MISS");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: session_bench path/to/oac folder/of/the/limit/programs\n");
    return 2;
  }
  const std::string binary = fs::absolute(argv[1]).string();
  const fs::path limits = fs::absolute(argv[2]);
  // Removed at every way out, after the sessions that run in it have ended.
  const oac::testing::TempFolder bench;
  const fs::path& folder = bench.path();
  bench.write("BIG.OAC", oac::testing::numberedFile(200));
  bench.write("WIDE.OAC", wideFile());
  const Listing listing = listingOf200();
  bench.write("screen.bin", screenInOneWrite(listing.rows));
  bench.write("printout.bin", listing.printout);
  std::size_t screenCharacters = 0;
  for (const std::string& row : listing.rows) screenCharacters += row.size();

  const std::vector<std::string> oac = {binary, "--printer", "PRN.TXT"};
  const std::vector<std::string> bare = {(limits / "bare_curses").string()};
  const std::vector<std::string> oneWrite = {(limits / "one_write_listing").string(), "screen.bin",
                                             "printout.bin", "LIMIT.PRN"};

  // Loading and saving, in this process and in the limit program.
  const LoadSaveTimes loadSave = loadThenSaveAgainstLeast(limits);

  // Start-up: the two programs in turn, the median of 15 starts each.
  std::vector<double> oacStarts, bareStarts;
  for (int i = 0; i < 15; ++i) {
    oacStarts.push_back(startUpMs(oac, folder));
    bareStarts.push_back(startUpMs(bare, folder));
  }

  // Listings: the two sessions in turn, the median of 21 listings each.
  PtySession session(oac, folder);
  double bytesPerKey = -1;
  if (!openFile(session, "BIG", &bytesPerKey)) {
    std::fprintf(stderr, "no main menu\n");
    return 1;
  }
  PtySession limit(oneWrite, folder);
  if (!limit.waitFor("READY")) {
    std::fprintf(stderr, "the limit listing program did not start\n");
    return 1;
  }
  std::vector<double> oacScreen, limitScreen, oacPrinter, limitPrinter;
  double listingBytes = -1;
  for (int i = 0; i < 21; ++i) {
    const std::size_t before = session.output().size();
    oacScreen.push_back(screenListingMs(session, "3"));
    if (i == 0) listingBytes = static_cast<double>(session.output().size() - before);
    const std::size_t atEnd = session.output().size();
    session.send(" ");
    session.waitFor("SELECT A NUMBER", atEnd);
    session.settle(50);
    limitScreen.push_back(screenListingMs(limit, "3"));
    oacPrinter.push_back(printerListingMs(session, folder / "PRN.TXT", listing.printout.size()));
    limitPrinter.push_back(printerListingMs(limit, folder / "LIMIT.PRN", listing.printout.size()));
  }

  // Idle at the main menu for 10 seconds.
  const double cpuBefore = session.cpuMs();
  const long wakeupsBefore = session.wakeups();
  const auto idleEnd = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < idleEnd) session.drain(200);
  const double idleCpu = session.cpuMs() - cpuBefore;
  const double idleWakeups = static_cast<double>(session.wakeups() - wakeupsBefore);

  // Peak memory with the largest file, loaded and saved.
  double widePeakMiB = -1;
  {
    PtySession wide(oac, folder);
    struct stat info {};
    stat((folder / "WIDE.OAC").c_str(), &info);
    const ino_t loaded = info.st_ino;
    if (openFile(wide, "WIDE")) {
      wide.send("7");
      const auto deadline = Clock::now() + std::chrono::seconds(5);
      while (Clock::now() < deadline && stat((folder / "WIDE.OAC").c_str(), &info) == 0 &&
             info.st_ino == loaded)
        wide.drain(5);
      wide.settle(200);
      if (info.st_ino != loaded) widePeakMiB = static_cast<double>(wide.status("VmHWM")) / 1024.0;
    }
  }

  printTable({
      {"start-up to the first screen (median of 15)", median(oacStarts), "ms", median(bareStarts),
       1.5, "<= 1.5 x", true},
      {"screen listing of 200 records, key to last byte", median(oacScreen), "ms",
       median(limitScreen), 2, "<= 2 x", true},
      {"printer listing of 200 records, key to last byte", median(oacPrinter), "ms",
       median(limitPrinter), 5, "<= 5 x", true},
      {"loading and then saving 200 records (median of 51)", loadSave.oac, "ms", loadSave.least,
       1.3, "<= 1.3 x", true},
      {"terminal bytes / characters of the listing screen",
       listingBytes / static_cast<double>(screenCharacters), "x", -1,
       1.5 + 24.0 * 12 / static_cast<double>(screenCharacters), "<= 1.5+mv", false},
      {"terminal bytes echoed per typed key", bytesPerKey, "B", -1, 1, "1 B", false},
      {"CPU while idle at the menu for 10 s", idleCpu, "ms", -1, 9.99, "< 10 ms", false},
      {"wakeups while idle at the menu for 10 s", idleWakeups, "", -1, 0, "0", false},
      {"peak memory, 200 records of 253-character texts", widePeakMiB, "MiB", -1, 6.5, "<= 6.5 MiB",
       false},
  });
  std::printf(
      "(limits: a bare curses program; one write of the final screen, %zu characters; one append "
      "of\n"
      " the %zu-byte printout; one read, one write, fsync, rename and fsync of the folder)\n",
      screenCharacters, listing.printout.size());
  return 0;
}
