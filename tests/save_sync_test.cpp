// A save reaches the disk before it takes the old file's place: the new
// content is flushed (fsync) before the rename, and the folder after it, so
// that the rename itself survives a power cut. The calls are recorded by a
// shim (tests/shim/sync_log.cpp) preloaded into a second run of this test
// binary, which runs only the saves of SaveSyncRun.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "store/data_file_reader.h"
#include "store/data_file_writer.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_program.h"

extern char** environ;

namespace oac {
namespace {

using testing::Ending;
using testing::TestProgram;

// The saves that are watched; on their own they are plain saves.
TEST(SaveSyncRun, ALoadedFileIsSavedOverItself) {
  TestProgram t;
  t.folder.write("WELLS.OAC", testing::numberedFile(2));
  t.program.dataPath = "A:WELLS.OAC";
  ASSERT_EQ(t.run(loadRecords), Ending::Returned);
  t.program.tables.recordCount = 1;
  ASSERT_EQ(t.run(saveRecords), Ending::Returned);
  EXPECT_EQ(t.folder.read("WELLS.OAC"), testing::numberedFile(1));
}

TEST(SaveSyncRun, ANewFileIsSaved) {
  TestProgram t;
  testing::putRecords(t.program, {testing::numberedRecord(1)});
  t.program.dataPath = "A:NEW.OAC";
  ASSERT_EQ(t.run(saveRecords), Ending::Returned);
  EXPECT_EQ(t.folder.read("NEW.OAC"), testing::numberedFile(1));
}

struct Call {
  std::string name;
  std::vector<std::string> paths;
};

std::vector<Call> readLog(const std::filesystem::path& log) {
  std::ifstream in(log);
  std::vector<Call> calls;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    Call call;
    words >> call.name;
    for (std::string path; words >> path;) call.paths.push_back(path);
    calls.push_back(call);
  }
  return calls;
}

// Runs this binary's SaveSyncRun tests with the shim; the calls they made.
std::vector<Call> watchedSaves() {
  testing::TempFolder logFolder;
  const std::filesystem::path log = logFolder.path() / "calls";
  std::vector<std::string> settings{"LD_PRELOAD=" OAC_SYNC_LOG_SHIM, "OAC_SYNC_LOG=" + log.string(),
                                    // a sanitized build wants its runtime first otherwise
                                    "ASAN_OPTIONS=verify_asan_link_order=0"};
  for (char** e = environ; *e; ++e) {
    const std::string setting = *e;
    if (!setting.starts_with("LD_PRELOAD=") && !setting.starts_with("ASAN_OPTIONS="))
      settings.push_back(setting);
  }
  std::vector<char*> env;
  for (std::string& s : settings) env.push_back(s.data());
  env.push_back(nullptr);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=SaveSyncRun.*";
  char* argv[] = {self.data(), filter.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  EXPECT_EQ(posix_spawn(&child, self.c_str(), &quiet, nullptr, argv, env.data()), 0);
  posix_spawn_file_actions_destroy(&quiet);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the watched saves failed";
  return readLog(log);
}

// Where in the calls the given one stands; calls.size() when nowhere from `from` on.
std::size_t find(const std::vector<Call>& calls, const std::string& name, const std::string& path,
                 std::size_t from = 0) {
  for (std::size_t i = from; i < calls.size(); ++i)
    if (calls[i].name == name && !calls[i].paths.empty() && calls[i].paths[0] == path) return i;
  return calls.size();
}

TEST(SaveSync, TheNewContentIsFlushedBeforeTheRenameAndTheFolderAfterIt) {
  const std::vector<Call> calls = watchedSaves();
  for (const std::string file : {"WELLS.OAC", "NEW.OAC"}) {
    // The rename that puts the new content in the file's place.
    std::size_t rename = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i].name == "rename" && calls[i].paths.size() == 2 &&
          std::filesystem::path(calls[i].paths[1]).filename() == file)
        rename = i;
    ASSERT_LT(rename, calls.size()) << file << ": no rename onto it was seen";
    const std::string temporary = calls[rename].paths[0];
    const std::string folder = std::filesystem::path(calls[rename].paths[1]).parent_path().string();
    EXPECT_LT(find(calls, "fsync", temporary), rename)
        << file << ": the new content is not flushed first";
    EXPECT_LT(find(calls, "fsync", folder, rename + 1), calls.size())
        << file << ": the folder is not flushed after the rename";
  }
}

}  // namespace
}  // namespace oac
