// Shows a frame on the terminal: glyphs of code page 437, adapter colours,
// blink and the cursor's place and shape, the screen centred in a larger
// window, or a notice when the window is too small for it. ncurses only
// starts and ends the terminal; this class writes every frame itself, so
// that colours never depend on the terminal's palette.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/backends/terminal/terminal_capabilities.h"
#include "platform/base/types.h"

namespace orrery {

class TerminalScreen {
 public:
  // After ncurses has started: chooses the glyphs the terminal can show.
  explicit TerminalScreen(const TerminalCapabilities& capabilities);

  // Writes the frame into a window of LINES x COLS: only the cells that
  // changed go out, with the cursor, in one write. blink_on is the phase of
  // blinking cells when blink is drawn here.
  void draw(const Frame& frame, bool blink_on);

  // The next draw repaints every cell (after a resize or a suspend).
  void repaint_all() { repaint_all_ = true; }

  // The graphics view has cleared the screen for its picture: what this
  // painter drew is gone, the small-window notice too, so that keys are
  // no longer held back for it.
  void screen_taken() {
    repaint_all_ = true;
    notice_shown_ = false;
  }

  // The terminal's cursor may differ from what was last sent (after a
  // suspend): set it again at the next draw.
  void cursor_unknown() {
    cursor_shown_ = -1;
    cursor_style_ = -1;
    pen_ = -1;
  }

  // Before ncurses ends: normal attributes, the cursor shown, and in the
  // terminal's default style if its shape was ever set.
  void leave();

  // Whether the terminal blinks cells itself; if not, blinking cells are
  // drawn on and off by the caller's timer.
  bool blinks_itself() const { return caps_.blinks_itself; }

  // Whether the last draw showed the small-window notice instead of the frame.
  bool showing_notice() const { return notice_shown_; }

 private:
  // What one terminal cell shows.
  struct Look {
    char32_t glyph = U' ';
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    bool blink = false;
    friend bool operator==(const Look&, const Look&) = default;
  };
  using Looks = std::array<std::array<Look, max_columns>, screen_rows>;

  void text_looks(const Frame& frame, int rows, bool blink_on, Looks& looks) const;
  // The margin around the box, if any, is painted black.
  void clear_window(const TerminalCapabilities::Box* box = nullptr);
  void draw_notice();
  void write_look(int terminal_row, int terminal_col, const Look& look);
  void move_to(int terminal_row, int terminal_col);
  void place_cursor(const Frame& frame, int rows, int top, int left);
  void set_cursor_shown(bool shown);
  void flush();

  TerminalCapabilities caps_;
  std::array<char32_t, 256> glyphs_{};
  // The colour sequence of every foreground, background and blink, made
  // once: finding the nearest colours is too slow to do for every cell.
  std::array<std::string, 16 * 16 * 2> pens_{};

  // What the terminal shows, as last written.
  std::string out_;  // bytes of the frame being written
  int pen_ = -1;     // the index in pens_ last sent; -1 when unknown
  int at_row_ = -1;  // the terminal cursor's place after the last write; -1 unknown
  int at_col_ = -1;
  int cursor_shown_ = -1;  // 1 shown, 0 hidden, -1 unknown
  int cursor_style_ = -1;  // the style parameter last sent; -1 for none
  bool cursor_style_sent_ = false;
  bool repaint_all_ = true;
  bool notice_shown_ = false;
  Looks drawn_{};
  bool drawn_valid_ = false;
  int drawn_rows_ = 0;
  int drawn_top_ = 0;
  int drawn_left_ = 0;
  int drawn_width_ = 0;
};

// How many rows of the frame fit a terminal of this size: 25, or 24 when
// the terminal has 24 rows and row 25 shows nothing; 0 when it does not fit.
int rows_that_fit(const Frame& frame, int terminal_rows, int terminal_columns);

}  // namespace orrery
