// Reading the terminal's capabilities once.
#include "platform/backends/terminal/terminal_capabilities.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/backends/terminal/ncurses_wide.h"
#include "platform/backends/terminal/terminal_output.h"

namespace orrery {
namespace {

std::string capability_or(const char* name, const char* fallback) {
  std::string text;
  const char* found = string_capability(name);
  append_capability(text, found != nullptr ? found : fallback);
  return text;
}

// The string keeps its parameter codes, because tiparm has to fill them in for each use. An absent
// capability becomes an empty string, which move_to tests for.
std::string raw_capability(const char* name) {
  const char* found = string_capability(name);
  return found != nullptr ? found : "";
}

bool environment_starts_with(const char* name, std::string_view prefix) {
  const char* value = std::getenv(name);
  return value != nullptr && std::string_view(value).starts_with(prefix);
}

}  // namespace

ColourWay terminal_colour_way(Colours colour_setting) {
  ColourHints hints;
  hints.forced = colour_setting;
  const char* colorterm = std::getenv("COLORTERM");
  hints.colorterm = colorterm != nullptr ? colorterm : "";
  // RGB may be described as a flag or as a number, so both are asked. The lookups return negative
  // values for a missing or wrongly typed capability, hence the comparison with zero rather than a
  // plain truth test.
  hints.direct_flag = tigetflag("RGB") > 0 || tigetnum("RGB") > 0 || tigetflag("Tc") > 0;
  hints.colours = tigetnum("colors");
  return choose_colour_way(hints);
}

TerminalCapabilities read_terminal_capabilities(Colours colour_setting, bool utf8) {
  TerminalCapabilities caps;
  caps.colours = terminal_colour_way(colour_setting);
  caps.utf8 = utf8;
  caps.console = environment_starts_with("TERM", "linux");
  // TERM is checked as well because a remote login usually passes it on without TMUX or STY.
  caps.multiplexer = std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr ||
                     environment_starts_with("TERM", "tmux") || environment_starts_with("TERM", "screen");
  caps.blinks_itself = string_capability("blink") != nullptr;
  caps.last_cell_scrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  caps.normal = capability_or("sgr0", "\x1b[m");
  caps.clear = capability_or("clear", "\x1b[H\x1b[2J");
  caps.cursor_invisible = capability_or("civis", nullptr);
  caps.cursor_normal = capability_or("cnorm", nullptr);
  caps.cursor_address = raw_capability("cup");
  caps.set_cursor_style = raw_capability("Ss");
  return caps;
}

std::string TerminalCapabilities::move_to(int row, int column) const {
  std::string out;
  if (!cursor_address.empty()) {
    append_capability(out, tiparm(cursor_address.c_str(), row, column));
  } else {
    // The sequence counts from 1: row 4, column 9 gives 5;10.
    out = "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
  }
  return out;
}

std::string TerminalCapabilities::clear_to_black(int rows, int columns, const Box& painted) const {
  // The pen comes before the clear, since a terminal with back-colour erase fills with the current
  // background.
  std::string out = pen_sequence(colours, 7, 0, false);
  out += clear;
  // tmux and terminals without back-colour erase clear to their own
  // background: blanks make the cells around the box black.
  const auto blanks = [&](int row, int from, int to) {
    // The bottom-right cell stays unwritten here, as filling it would scroll the window up a line.
    if (row == rows - 1 && last_cell_scrolls) to = std::min(to, columns - 1);
    if (to <= from) return;
    out += move_to(row, from);
    out.append(static_cast<std::size_t>(to - from), ' ');
  };
  // With a 25 x 80 window and a box at top 2, left 10 of 20 x 60 cells, rows 0-1 and 22-24 are
  // blanked whole, and rows 2-21 in columns 0-9 and 70-79.
  for (int row = 0; row < rows; ++row) {
    if (row < painted.top || row >= painted.top + painted.rows) {
      blanks(row, 0, columns);
    } else {
      blanks(row, 0, std::min(painted.left, columns));
      // A box ending left of the window would give a negative start column, so it is held at 0.
      blanks(row, std::max(painted.left + painted.columns, 0), columns);
    }
  }
  out += normal;
  return out;
}

}  // namespace orrery
