// Whether the terminal type that TERM names has a description to run on.
#pragma once

namespace orrery {

// Looks the type up in the terminal database, leaving nothing behind:
// ncurses' newterm leaks what it made for a type it then finds no
// description of, so it is only asked for a type known to be there.
bool terminal_type_known(int fd);

}  // namespace orrery
