// The floor of a program in a terminal: ncurses alone, in the locale of the
// environment (as a program that shows more than ASCII must), one line
// shown, then waiting for a key in getch(). bench/launch measures the
// programs' memory and start against it. Built without the C++ run-time,
// and with one string of the standard library (ORRERY_FLOOR_CXX): the
// second is the floor of any C++ program, which maps the C++ run-time's
// libraries.
#include <curses.h>
#include <locale.h>

#ifdef ORRERY_FLOOR_CXX
#include <string>
#endif

int main(int argc, char** argv) {
  (void)argv;
  setlocale(LC_ALL, "");
#ifdef ORRERY_FLOOR_CXX
  const std::string line(argc > 0 ? "Press a key" : "");
  const char* shown = line.c_str();
#else
  const char* shown = argc > 0 ? "Press a key" : "";
#endif
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  mvaddstr(0, 0, shown);
  refresh();
  getch();
  endwin();
  return 0;
}
