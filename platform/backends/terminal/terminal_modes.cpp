// Terminal modes and the bytes of the full-screen mode.
#include "platform/backends/terminal/terminal_modes.h"

#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/backends/terminal/ncurses_wide.h"
#include "platform/backends/terminal/terminal_output.h"

namespace orrery {

// Sets the terminal's input modes through termios, and builds the messages and control bytes the
// rest of the back end sends or throws. The byte strings come from terminfo lookups, so the
// terminal's description must be loaded before they are asked for.
void set_program_modes() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
  }
  // Records the modes as they now stand as ncurses' program modes, so it must follow tcsetattr;
  // reset_prog_mode would otherwise bring the earlier ones back.
  def_prog_mode();
}

Failure unusable_terminal(const std::string& why) {
  const char* term = std::getenv("TERM");
  return Failure(std::string("cannot use the terminal \"") + (term != nullptr ? term : "") + "\": " + why);
}

Failure unknown_terminal() {
  return unusable_terminal("unknown type (set TERM, or use " + std::string(other_displays) + ")");
}

std::string leave_screen_bytes() {
  std::string bytes;
  // DECSCUSR 0, where the terminal takes cursor styles at all.
  if (string_capability("Ss") != nullptr) bytes += "\x1b[0 q";
  return bytes + capability_bytes({"sgr0", "cnorm", "rmcup"});
}

// Adds nothing for a capability the terminal lacks, so the result may be empty.
std::string capability_bytes(std::initializer_list<const char*> names) {
  std::string bytes;
  for (const char* name : names) append_capability(bytes, string_capability(name));
  return bytes;
}

}  // namespace orrery
