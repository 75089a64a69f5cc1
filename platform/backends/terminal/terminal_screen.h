// Shows a frame on the terminal through ncurses: glyphs of code page 437,
// adapter colours, blink and the cursor, or a notice when the window is too
// small for the screen.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/types.h"

namespace orrery {

class TerminalScreen {
 public:
  // After ncurses has started: chooses the glyphs and colours the terminal
  // can show. utf8 tells whether the locale writes UTF-8.
  explicit TerminalScreen(bool utf8);

  // Writes the frame into the terminal: only what changed goes out, in one
  // write. blink_on is the phase of blinking cells when blink is drawn here.
  void draw(const Frame& frame, bool blink_on);

  // The next draw repaints every cell (after a resize or a suspend).
  void repaint_all() { repaint_all_ = true; }

  // The terminal's cursor may differ from what ncurses believes (after a
  // suspend): set it again at the next draw.
  void cursor_unknown() {
    cursor_state_ = -1;
    cursor_style_ = -1;
  }

  // Puts the terminal's own cursor style back (Se) if the cursor's shape was
  // ever set; before ncurses ends.
  void restore_cursor_style();

  // Whether the terminal blinks cells itself; if not, blinking cells are
  // drawn on and off by the caller's timer.
  bool blinks_itself() const { return blinks_itself_; }

 private:
  enum class ColourDepth { none, eight, sixteen, redefined, direct };

  void setup_colours();
  int colour_number(int cga_colour) const;
  int pair_for(int cga_foreground, int cga_background);
  void draw_notice();
  void draw_text(const Frame& frame, int rows, bool blink_on);
  void draw_pixels(const Frame& frame, int rows);
  void place_cursor(const Frame& frame, int rows);
  void show_cursor(bool visible);

  bool utf8_ = true;
  bool blinks_itself_ = false;
  bool repaint_all_ = true;
  bool notice_shown_ = false;
  int cursor_state_ = -1;  // as last set with curs_set; -1 before the first
  // The terminal's capabilities to set and reset the cursor style (Ss, Se);
  // null when it has none.
  const char* set_cursor_style_ = nullptr;
  const char* reset_cursor_style_ = nullptr;
  int cursor_style_ = -1;  // the style parameter last sent; -1 for none
  bool cursor_style_sent_ = false;
  ColourDepth depth_ = ColourDepth::none;
  int first_redefined_colour_ = 0;
  std::map<std::pair<int, int>, int> pairs_;
  int next_pair_ = 1;
  std::array<wchar_t, 256> glyphs_{};
  // The text cells as last written, so that a frame writes only the cells
  // that changed (a blink toggle touches only the blinking ones).
  std::array<std::array<Cell, max_columns>, screen_rows> drawn_{};
  int drawn_rows_ = 0;  // 0: nothing drawn that can be relied on
  int drawn_width_ = 0;
  bool drawn_blink_on_ = true;
};

// The notice shown while the window is too small.
inline constexpr const char* small_window_notice = "Please make this window at least 80 x 25";

// How many rows of the frame fit a terminal of this size: 25, or 24 when
// the terminal has 24 rows and row 25 shows nothing; 0 when it does not fit.
int rows_that_fit(const Frame& frame, int terminal_rows, int terminal_columns);

}  // namespace orrery
