// Measures the real binary in a pseudo-terminal at 80x25: start-up time to the
// first screen, the bytes written to present a 200-record screen listing, CPU
// used while idle at the main menu, and peak memory. Prints one table row per
// figure with its target.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/list_all_records.h"
#include "store/data_file_reader.h"
#include "store/data_file_writer.h"
#include "tests/support/records.h"
#include "tests/support/test_program.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Session {
  pid_t pid = -1;
  int fd = -1;
  std::string output;

  Session(const std::string& binary, const std::filesystem::path& folder) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid = forkpty(&fd, nullptr, nullptr, &size);
    if (pid == 0) {
      if (chdir(folder.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      execl(binary.c_str(), binary.c_str(), "--printer", "none", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Session() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (fd >= 0) close(fd);
  }

  // Reads what arrives within the timeout; returns false on end of output.
  bool drain(int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return true;
    char buffer[65536];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    output.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  bool waitFor(const std::string& text, std::size_t from = 0, int timeoutMs = 5000) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (output.find(text, from) == std::string::npos) {
      if (Clock::now() > deadline || !drain(20)) return false;
    }
    return true;
  }
  // Waits until nothing arrives for quietMs.
  void settle(int quietMs) {
    for (;;) {
      std::size_t before = output.size();
      drain(quietMs);
      if (output.size() == before) return;
    }
  }
  void send(const std::string& keys) {
    if (write(fd, keys.data(), keys.size()) < 0) std::perror("write");
  }
  double cpuMs() const {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) utime = std::stol(field);
      if (i == 15) stime = std::stol(field);
    }
    return 1000.0 * static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  long peakKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
  }
};

// The characters that stand on the screen at the end of a 200-record listing,
// by the program's own screen model: every row up to its last non-blank.
double finalListingCharacters() {
  oac::testing::TestProgram test;
  test.folder.write("BIG.OAC", oac::testing::numberedFile(200));
  test.program.dataPath = "A:BIG.OAC";
  test.keys.type(" ");
  test.run([](oac::Program& program) {
    oac::loadRecords(program);
    oac::listAllRecords(program, oac::Destination::Screen);
  });
  double characters = 0;
  for (const std::string& text : test.screenRows()) characters += static_cast<double>(text.size());
  return characters;
}

// Loading and then saving a 200-record file through the real disk layer: the
// median of 51 rounds, in milliseconds.
double loadThenSaveMs() {
  oac::testing::TestProgram test;
  test.folder.write("BIG.OAC", oac::testing::numberedFile(200));
  test.program.dataPath = "A:BIG.OAC";
  std::vector<double> rounds;
  for (int i = 0; i < 51; ++i) {
    const auto begin = Clock::now();
    oac::loadRecords(test.program);
    oac::saveRecords(test.program);
    rounds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
  }
  std::sort(rounds.begin(), rounds.end());
  return rounds[rounds.size() / 2];
}

void row(const char* figure, double value, const char* unit, const char* target, bool met) {
  std::printf("| %-52s | %10.2f %-4s | %-16s | %-4s |\n", figure, value, unit, target, met ? "met" : "MISS");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: session_bench path/to/oac\n");
    return 2;
  }
  const std::string binary = std::filesystem::absolute(argv[1]).string();
  char pattern[] = "/tmp/oac-bench-XXXXXX";
  const std::filesystem::path folder = mkdtemp(pattern);
  std::ofstream(folder / "BIG.OAC", std::ios::binary) << oac::testing::numberedFile(200);

  const double loadSave = loadThenSaveMs();

  // Start-up to the first screen: the median of 15 starts.
  std::vector<double> starts;
  for (int i = 0; i < 15; ++i) {
    auto begin = Clock::now();
    Session session(binary, folder);
    if (!session.waitFor("DEFAULT DRIVE")) {
      std::fprintf(stderr, "no first screen\n");
      return 1;
    }
    starts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
  }
  std::sort(starts.begin(), starts.end());
  const double startup = starts[starts.size() / 2];

  Session session(binary, folder);
  session.waitFor("DEFAULT DRIVE");
  session.send("A");
  session.waitFor("CONTINUE");
  session.send("Y");
  session.waitFor("LIST DIRECTORY");
  session.send("N");
  session.waitFor("data FILESPEC");
  session.send("BIG\r");
  if (!session.waitFor("SELECT A NUMBER")) {
    std::fprintf(stderr, "no main menu\n");
    return 1;
  }
  session.settle(300);

  // A 200-record listing on the screen: bytes written against the characters
  // that finally stand on the screen.
  const std::size_t before = session.output.size();
  session.send("3");
  session.waitFor("SPACE TO CONTINUE", before);
  session.settle(300);
  const double listingBytes = static_cast<double>(session.output.size() - before);
  const double screenCharacters = finalListingCharacters();
  const double ratio = listingBytes / screenCharacters;
  session.send(" ");
  session.waitFor("SELECT A NUMBER", before + static_cast<std::size_t>(listingBytes));
  session.settle(300);

  // Idle at the main menu for 10 seconds.
  const double cpuBefore = session.cpuMs();
  auto idleEnd = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < idleEnd) session.drain(200);
  const double idleCpu = session.cpuMs() - cpuBefore;
  const double peakMiB = static_cast<double>(session.peakKiB()) / 1024.0;

  std::printf("| %-52s | %15s | %-16s | %-4s |\n", "figure", "measured", "target", "");
  std::printf("|%s|%s|%s|%s|\n", std::string(54, '-').c_str(), std::string(17, '-').c_str(),
              std::string(18, '-').c_str(), std::string(6, '-').c_str());
  row("start-up to the first screen (median of 15)", startup, "ms", "< 20 ms", startup < 20);
  row("loading and then saving 200 records (median of 51)", loadSave, "ms", "< 2 ms", loadSave < 2);
  // Cursor moves: at most one short sequence for each of the 24 rows.
  row("terminal bytes / characters of a 200-record listing", ratio, "x", "<= 1.5 + moves",
      listingBytes <= 1.5 * screenCharacters + 24 * 12);
  row("CPU while idle at the menu for 10 s", idleCpu, "ms", "< 10 ms", idleCpu < 10);
  row("peak memory", peakMiB, "MiB", "< 8 MiB", peakMiB < 8);
  std::printf("(listing: %.0f bytes written for a final screen of %.0f characters)\n", listingBytes,
              screenCharacters);
  std::filesystem::remove_all(folder);
  return 0;
}
