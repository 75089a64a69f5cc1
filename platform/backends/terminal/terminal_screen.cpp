// Frame to terminal cells. The cells as last written are kept, so that a
// frame sends only the cells that changed (a blink toggle touches only the
// blinking ones), built in one buffer and written at once.
#include "platform/backends/terminal/terminal_screen.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "platform/backends/terminal/cga_colours.h"
#include "platform/backends/terminal/cursor_shape.h"
#include "platform/backends/terminal/ncurses_wide.h"
#include "platform/backends/terminal/small_window_notice.h"
#include "platform/backends/terminal/terminal_output.h"
#include "platform/base/codepage437.h"

namespace orrery {
namespace {

constexpr int pixels_per_row = graphics_height_px / screen_rows;  // 8

// The most unchanged cells of a row written again to spare a cursor move.
constexpr int max_gap_rewritten = 4;

// Puts the terminal's own cursor style back: DECSCUSR 0. The terminfo's
// reset (Se) often names one fixed style, a steady block, instead.
constexpr const char* default_cursor_style = "\x1b[0 q";

int pen_index(int foreground, int background, bool blink) {
  return ((foreground & 15) * 16 + (background & 15)) * 2 + (blink ? 1 : 0);
}

bool blank_character(std::uint8_t ch) { return ch == 0 || ch == ' ' || ch == 255; }

bool row_25_blank(const Frame& frame) {
  if (frame.mode == 1) {
    const auto first = static_cast<std::size_t>((screen_rows - 1) * pixels_per_row * graphics_width_px);
    if (frame.pixels.size() < first) return true;
    return std::all_of(frame.pixels.begin() + static_cast<std::ptrdiff_t>(first), frame.pixels.end(),
                       [](std::uint8_t p) { return p == 0; });
  }
  for (int col = 1; col <= frame.width; ++col) {
    const Cell& cell = frame.cell(screen_rows, col);
    if (!blank_character(cell.ch) || split_attribute(cell.attr).background != 0) return false;
  }
  return true;
}

// Terminal columns the frame takes: its text width, or all 80 for the
// pixels of mode 1.
int columns_taken(const Frame& frame) { return frame.mode == 1 || frame.width != 40 ? max_columns : 40; }

}  // namespace

int rows_that_fit(const Frame& frame, int terminal_rows, int terminal_columns) {
  if (terminal_columns < max_columns) return 0;
  if (terminal_rows >= screen_rows) return screen_rows;
  if (terminal_rows == screen_rows - 1 && row_25_blank(frame)) return screen_rows - 1;
  return 0;
}

TerminalScreen::TerminalScreen(const TerminalCapabilities& capabilities) : caps_(capabilities) {
  for (int ch = 0; ch < 256; ++ch) {
    const auto code = static_cast<std::uint8_t>(ch);
    char32_t glyph = U' ';
    if (!blank_character(code)) {
      glyph = cp437_to_unicode(code);
      // A glyph that the terminal would not draw one column wide would shift
      // the rest of the row: show a stand-in instead.
      if (!caps_.utf8 ? glyph > 0x7E : wcwidth(static_cast<wchar_t>(glyph)) != 1) glyph = U'?';
    }
    glyphs_.at(static_cast<std::size_t>(ch)) = glyph;
  }
  for (int foreground = 0; foreground < 16; ++foreground) {
    for (int background = 0; background < 16; ++background) {
      for (const bool blink : {false, true}) {
        pens_.at(static_cast<std::size_t>(pen_index(foreground, background, blink))) =
            pen_sequence(caps_.colours, foreground, background, blink);
      }
    }
  }
  // ncurses holds back what starting the terminal writes (the full-screen
  // mode, a clear) until its first update: let it go now, so that it comes
  // before the first frame. ncurses is not told of anything drawn here, so
  // it never moves the cursor or writes a cell of its own afterwards.
  leaveok(stdscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalScreen::flush() {
  write_to_terminal(out_);
  out_.clear();
}

void TerminalScreen::move_to(int terminal_row, int terminal_col) {
  if (terminal_row == at_row_ && terminal_col == at_col_) return;
  out_ += caps_.move_to(terminal_row, terminal_col);
  at_row_ = terminal_row;
  at_col_ = terminal_col;
}

void TerminalScreen::write_look(int terminal_row, int terminal_col, const Look& look) {
  if (caps_.last_cell_scrolls && terminal_row == LINES - 1 && terminal_col == COLS - 1) return;
  move_to(terminal_row, terminal_col);
  const int pen = pen_index(look.foreground, look.background, look.blink);
  if (pen != pen_) {
    out_ += pens_.at(static_cast<std::size_t>(pen));
    pen_ = pen;
  }
  if (caps_.utf8) {
    append_utf8(out_, look.glyph);
  } else {
    out_ += static_cast<char>(look.glyph);
  }
  ++at_col_;
  // Past the last column the terminal waits to wrap; where the cursor then
  // stands differs between terminals.
  if (at_col_ >= COLS) at_row_ = at_col_ = -1;
}

void TerminalScreen::clear_window(const TerminalCapabilities::Box* box) {
  if (box != nullptr) {
    out_ += caps_.clear_to_black(LINES, COLS, *box);
  } else {
    out_ += caps_.normal;
    out_ += caps_.clear;
  }
  pen_ = -1;
  at_row_ = at_col_ = -1;
  drawn_valid_ = false;
}

void TerminalScreen::draw(const Frame& frame, bool blink_on) {
  const int rows = rows_that_fit(frame, LINES, COLS);
  if (rows == 0) {
    draw_notice();
    return;
  }
  const int width = columns_taken(frame);
  // The screen stands in the middle of a larger window; the rest is blank.
  const int top = (LINES - rows) / 2;
  const int left = (COLS - width) / 2;
  // A picture of the graphics screen is drawn by the graphics view; this
  // painter draws text.
  Looks looks{};
  text_looks(frame, rows, blink_on, looks);
  if (repaint_all_ || notice_shown_ || !drawn_valid_ || rows != drawn_rows_ || top != drawn_top_ ||
      left != drawn_left_ || width != drawn_width_) {
    const TerminalCapabilities::Box screen{top, left, rows, width};
    clear_window(&screen);
    repaint_all_ = false;
    notice_shown_ = false;
  }
  for (int row = 0; row < rows; ++row) {
    const auto& line = looks.at(static_cast<std::size_t>(row));
    auto& drawn_line = drawn_.at(static_cast<std::size_t>(row));
    for (int col = 0; col < width; ++col) {
      const Look& look = line.at(static_cast<std::size_t>(col));
      Look& drawn = drawn_line.at(static_cast<std::size_t>(col));
      if (drawn_valid_ && drawn == look) continue;
      drawn = look;
      // A few unchanged cells between two changes are written again: fewer
      // bytes than moving the cursor over them.
      if (at_row_ == top + row && at_col_ >= left && left + col - at_col_ <= max_gap_rewritten) {
        for (int between = at_col_ - left; between < col; ++between) {
          write_look(top + row, left + between, drawn_line.at(static_cast<std::size_t>(between)));
        }
      }
      write_look(top + row, left + col, look);
    }
  }
  drawn_valid_ = true;
  drawn_rows_ = rows;
  drawn_top_ = top;
  drawn_left_ = left;
  drawn_width_ = width;
  place_cursor(frame, rows, top, left);
  flush();
}

void TerminalScreen::text_looks(const Frame& frame, int rows, bool blink_on, Looks& looks) const {
  const int width = columns_taken(frame);
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= width; ++col) {
      const Cell& cell = frame.cell(row, col);
      const CellColours colours = split_attribute(cell.attr);
      Look& look = looks.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(col - 1));
      look.glyph = glyphs_.at(cell.ch);
      look.foreground = static_cast<std::uint8_t>(colours.foreground);
      look.background = static_cast<std::uint8_t>(colours.background);
      if (colours.blink) {
        if (caps_.blinks_itself) {
          look.blink = true;
        } else if (!blink_on) {
          look.glyph = U' ';
        }
      }
    }
  }
}

void TerminalScreen::set_cursor_shown(bool shown) {
  const int state = shown ? 1 : 0;
  if (state == cursor_shown_) return;
  out_ += shown ? caps_.cursor_normal : caps_.cursor_invisible;
  cursor_shown_ = state;
}

void TerminalScreen::place_cursor(const Frame& frame, int rows, int top, int left) {
  const int width = columns_taken(frame);
  const bool on_screen = frame.mode == 0 && frame.cursor_row >= 1 && frame.cursor_row <= rows &&
                         frame.cursor_col >= 1 && frame.cursor_col <= width;
  const bool shown = frame.cursor_visible && on_screen;
  if (on_screen) move_to(top + frame.cursor_row - 1, left + frame.cursor_col - 1);
  // Showing the cursor may also make it steady (xterm's cnorm does): the
  // shape is sent after it.
  if (shown && cursor_shown_ != 1) cursor_style_ = -1;
  set_cursor_shown(shown);
  // The shape goes out with the frame that changes it.
  const int style = cursor_style_parameter(frame.cursor_start_line);
  if (shown && !caps_.set_cursor_style.empty() && style != cursor_style_) {
    append_capability(out_, tiparm(caps_.set_cursor_style.c_str(), style));
    cursor_style_ = style;
    cursor_style_sent_ = true;
  }
}

void TerminalScreen::draw_notice() {
  if (!notice_shown_ || repaint_all_) {
    clear_window();
    const std::vector<std::string> lines = notice_lines(COLS, LINES);
    const int first_row = std::max((LINES - static_cast<int>(lines.size())) / 2, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      move_to(first_row + static_cast<int>(i), std::max((COLS - static_cast<int>(line.size())) / 2, 0));
      out_ += line;
      at_row_ = at_col_ = -1;
    }
    notice_shown_ = true;
    repaint_all_ = false;
  }
  set_cursor_shown(false);
  flush();
}

void TerminalScreen::leave() {
  out_ += caps_.normal;
  pen_ = -1;
  if (cursor_style_sent_) out_ += default_cursor_style;
  cursor_style_ = -1;
  cursor_style_sent_ = false;
  out_ += caps_.cursor_normal;
  cursor_shown_ = 1;
  flush();
}

}  // namespace orrery
