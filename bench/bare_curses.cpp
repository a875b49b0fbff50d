// The limit of start-up: a bare curses program that takes the terminal, draws
// the first line of the first screen and waits for a key.

#include <clocale>

#include <curses.h>

int main() {
  std::setlocale(LC_ALL, "");
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) return 2;
  raw();
  noecho();
  curs_set(0);
  mvaddstr(0, 0, "DEFAULT DRIVE");
  refresh();
  getch();
  endwin();
  delscreen(screen);
  return 0;
}
