// Bytes written straight to the terminal, beside ncurses: its terminfo
// capabilities as the terminal takes them, and a write of them that takes
// everything. The text painter, the pictures and the way out share them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orrery {

// A string capability of the terminal, or null when it has none.
const char* string_capability(const char* name);

// Appends a capability (nothing for null) without its padding ("$<5>"),
// which is for a terminal of the seventies.
void append_capability(std::string& out, const char* text);

// Writes all of bytes to the terminal, waiting while it is full; gives up
// only when the terminal has gone, which reading its input then tells, or
// when a signal that ends the run comes meanwhile (RunEnd), so that a
// terminal that stopped reading (a stalled link, a paused pane) cannot
// keep the program from ending.
void write_to_terminal(std::string_view bytes);

// While the back end runs: the writes go to a descriptor of their own for
// the terminal, which never blocks (standard output stays as the shell has
// it), and wait on signal_fd beside it; ending_signal empties that pipe and
// tells the ending signal that has come, or 0.
void start_terminal_writes(int signal_fd, std::function<int()> ending_signal);

// The back end's end has begun: writes no longer throw, and once an ending
// signal has come a terminal that takes nothing loses what it has not taken
// (a picture cut off is ended), so that what puts the terminal back reaches
// it at once and nothing waits on it.
void finish_terminal_writes();

// The back end is done: writes go to standard output again.
void stop_terminal_writes();

}  // namespace orrery
