// The lookup through the low-level terminal interface, whose header is kept
// out of the rest of the back end (it defines capability names as macros).
#include "platform/backends/terminal/terminal_type.h"

#include "platform/backends/terminal/ncurses_wide.h"

#include <term.h>

namespace orrery {

bool terminal_type_known(int fd) {
  int found = 0;
  if (setupterm(nullptr, fd, &found) != OK) return false;
  del_curterm(set_curterm(nullptr));
  return true;
}

}  // namespace orrery
