// The limit of loading and saving: the data file read in one read, the new
// content written to a temporary file in one write, fsync, the rename over
// the old file and fsync of the folder: the least a crash-safe save can do.
//
//   least_save FOLDER NAME   one round for each line read on standard input,
//                            answered with its time in ms
//
// So a benchmark takes its rounds in turn with the rounds it compares them
// with, and both see the same moments of a noisy disk.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

bool round(const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name;
  const std::string temporary = folder + "/." + name + ".new";
  const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat info {};
  fstat(in, &info);
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  const bool read_whole =
      read(in, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(in);
  const int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (!read_whole || out < 0) return false;
  const bool written = write(out, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  const bool synced = fsync(out) == 0;
  close(out);
  if (!written || !synced || rename(temporary.c_str(), path.c_str()) != 0) return false;
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool dir_synced = dir >= 0 && fsync(dir) == 0;
  if (dir >= 0) close(dir);
  return dir_synced;
}

// One timed round, in milliseconds; negative when it failed.
double timedRound(const std::string& folder, const std::string& name) {
  const auto begin = std::chrono::steady_clock::now();
  if (!round(folder, name)) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  char line[64];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    const double ms = timedRound(argv[1], argv[2]);
    if (ms < 0) return 1;
    std::printf("%.4f\n", ms);
    std::fflush(stdout);
  }
  return 0;
}
