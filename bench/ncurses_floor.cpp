// The floor of a program in a terminal: ncurses alone, one line shown, then
// waiting for a key in getch(). bench/launch measures the programs' memory
// and start against it.
#include <curses.h>

int main() {
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  mvaddstr(0, 0, "Press a key");
  refresh();
  getch();
  endwin();
  return 0;
}
