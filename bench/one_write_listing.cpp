// The limit of a listing: in raw mode, key 3 writes the final screen of the
// listing to the terminal in one write, key 4 appends the printout to the
// printer file in one write, and q ends.
//
//   one_write_listing SCREEN_BYTES PRINTOUT_BYTES PRINTER_FILE

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string contents(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string screen = contents(argv[1]);
  const std::string printout = contents(argv[2]);
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  termios raw = modes;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  const std::string ready = "READY";
  if (write(STDOUT_FILENO, ready.data(), ready.size()) < 0) return 1;
  char key = 0;
  while (read(STDIN_FILENO, &key, 1) == 1 && key != 'q') {
    if (key == '3') {
      if (write(STDOUT_FILENO, screen.data(), screen.size()) < 0) return 1;
    } else if (key == '4') {
      const int fd = open(argv[3], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (fd < 0 || write(fd, printout.data(), printout.size()) < 0) return 1;
      close(fd);
    }
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  return 0;
}
