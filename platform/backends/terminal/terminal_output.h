// Bytes written straight to the terminal, beside ncurses: its terminfo
// capabilities as the terminal takes them, and a write of them that takes
// everything. The text painter, the pictures and the way out share them.
#pragma once

#include <string>
#include <string_view>

namespace orrery {

// A string capability of the terminal, or null when it has none.
const char* string_capability(const char* name);

// Appends a capability (nothing for null) without its padding ("$<5>"),
// which is for a terminal of the seventies.
void append_capability(std::string& out, const char* text);

// Writes all of bytes to standard output, waiting while the terminal is
// full; gives up only when the terminal has gone, which reading its input
// then tells.
void write_to_terminal(std::string_view bytes);

}  // namespace orrery
