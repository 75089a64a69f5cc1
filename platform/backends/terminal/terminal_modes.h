// The terminal's modes while a program runs, and the bytes that leave and
// enter its full-screen mode, which the signal handlers send themselves.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/base/failure.h"

namespace orrery {

// ncurses' cbreak mode keeps the signal keys: Ctrl-C must end the program,
// Ctrl-Z suspend it. Ctrl-S, Ctrl-Q, Ctrl-V and Ctrl-\ are keys for the
// program instead (Ctrl-\ would otherwise dump core).
void set_program_modes();

// What else a person may use when this terminal will not do.
inline constexpr const char* other_displays =
    ORRERY_HAVE_WINDOW ? "ORRERY_DISPLAY=window for a window, or ORRERY_DISPLAY=headless for script mode"
                       : "ORRERY_DISPLAY=headless for script mode";

// The failure for a terminal that cannot be used, and why.
Failure unusable_terminal(const std::string& why);

// The failure for a terminal of a type that is not known.
Failure unknown_terminal();

// What leaving the screen sends: normal attributes, the cursor shown in
// the terminal's default style, out of the full-screen mode.
std::string leave_screen_bytes();

// The bytes of terminal capabilities, for a signal handler to send.
std::string capability_bytes(std::initializer_list<const char*> names);

}  // namespace orrery
