// What the terminal can do, decided once after ncurses has started it: its
// control strings with the fallbacks used where it has none, the colour
// way, and the facts the pictures need. The text painter and the graphics
// view read the same struct, so that they never disagree.
#pragma once

#include <string>

#include "platform/backends/terminal/colour_way.h"

namespace orrery {

struct TerminalCapabilities {
  ColourWay colours = ColourWay::palette16;
  bool utf8 = true;          // the locale writes UTF-8
  bool console = false;      // the Linux console, whose font has few symbols
  bool multiplexer = false;  // inside tmux or screen, which show no kitty pictures
  bool blinks_itself = false;      // the terminal has a blink attribute
  bool last_cell_scrolls = false;  // writing the bottom-right cell scrolls

  // Without their padding; a fallback where the terminal has none.
  std::string normal = "\x1b[m";             // sgr0
  std::string clear = "\x1b[H\x1b[2J";       // clear
  std::string cursor_invisible;              // civis; empty for none
  std::string cursor_normal;                 // cnorm; empty for none
  // Parameterised: as terminfo has them, for tiparm; empty for none.
  std::string cursor_address;    // cup; a CSI H of our own where empty
  std::string set_cursor_style;  // Ss

  // The bytes that move the cursor to a cell (0-based).
  std::string move_to(int row, int column) const;

  // The bytes that clear a window of rows x columns to black, the
  // adapter's colour 0, whatever the terminal's own background: the black
  // pen, the clear, and blanks in every cell around the box that the
  // caller paints next, for a terminal whose clear keeps its own
  // background. The pen is left normal.
  struct Box {
    int top = 0;
    int left = 0;
    int rows = 0;
    int columns = 0;
  };
  std::string clear_to_black(int rows, int columns, const Box& painted) const;
};

// Reads the terminal's description; colour_setting is ORRERY_COLORS.
TerminalCapabilities read_terminal_capabilities(Colours colour_setting, bool utf8);

// The colour way for what is known of the terminal: forced by the setting,
// else what COLORTERM and the terminal's description say it can show.
ColourWay terminal_colour_way(Colours colour_setting);

}  // namespace orrery
