// Frame to terminal cells. The cells as last written are kept, so that a
// frame sends only the cells that changed (a blink toggle touches only the
// blinking ones), built in one buffer and written at once.
#include "platform/backends/terminal/terminal_screen.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/backends/terminal/cga_colours.h"
#include "platform/backends/terminal/cursor_shape.h"
#include "platform/backends/terminal/ncurses_wide.h"
#include "platform/backends/terminal/small_window_notice.h"
#include "platform/codepage437.h"

namespace orrery {
namespace {

constexpr int pixels_per_row = graphics_height_px / screen_rows;  // 8

// The most unchanged cells of a row written again to spare a cursor move.
constexpr int max_gap_rewritten = 4;

// Puts the terminal's own cursor style back: DECSCUSR 0. The terminfo's
// reset (Se) often names one fixed style, a steady block, instead.
constexpr const char* default_cursor_style = "\x1b[0 q";

// A string capability of the terminal, or null when it has none.
const char* string_capability(const char* name) {
  const char* text = tigetstr(name);
  return text == nullptr || text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

// A capability as the terminal takes it: padding ("$<5>") is for a
// terminal of the seventies and is left out.
void append_capability(std::string& out, const char* text) {
  if (text == nullptr) return;
  for (const char* at = text; *at != '\0'; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      const char* end = std::strchr(at, '>');
      if (end == nullptr) break;
      at = end;
      continue;
    }
    out += *at;
  }
}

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

// Writes all of text to the terminal, waiting when it is full (the output
// side is blocking unless someone made it otherwise).
void write_all(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      ::poll(&out, 1, -1);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the terminal has gone; reading its input will tell
    }
  }
}

}  // namespace

int rows_that_fit(const Frame& frame, int terminal_rows, int terminal_columns) {
  if (terminal_columns < max_columns) return 0;
  if (terminal_rows >= screen_rows) return screen_rows;
  if (terminal_rows == screen_rows - 1 && row_25_blank(frame)) return screen_rows - 1;
  return 0;
}

TerminalScreen::TerminalScreen(bool utf8, ColourWay colours) : utf8_(utf8), colours_(colours) {
  for (int ch = 0; ch < 256; ++ch) {
    const auto code = static_cast<std::uint8_t>(ch);
    char32_t glyph = U' ';
    if (!blank_character(code)) {
      glyph = cp437_to_unicode(code);
      // A glyph that the terminal would not draw one column wide would shift
      // the rest of the row: show a stand-in instead.
      if (!utf8_ ? glyph > 0x7E : wcwidth(static_cast<wchar_t>(glyph)) != 1) glyph = U'?';
    }
    glyphs_.at(static_cast<std::size_t>(ch)) = glyph;
  }
  for (int foreground = 0; foreground < 16; ++foreground) {
    for (int background = 0; background < 16; ++background) {
      for (const bool blink : {false, true}) {
        pens_.at(static_cast<std::size_t>(pen_index(foreground, background, blink))) =
            pen_sequence(colours_, foreground, background, blink);
      }
    }
  }
  blinks_itself_ = string_capability("blink") != nullptr;
  last_cell_scrolls_ = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  cursor_address_ = string_capability("cup");
  clear_ = string_capability("clear");
  normal_ = string_capability("sgr0");
  cursor_invisible_ = string_capability("civis");
  cursor_normal_ = string_capability("cnorm");
  set_cursor_style_ = string_capability("Ss");
  // ncurses holds back what starting the terminal writes (the full-screen
  // mode, a clear) until its first update: let it go now, so that it comes
  // before the first frame. ncurses is not told of anything drawn here, so
  // it never moves the cursor or writes a cell of its own afterwards.
  leaveok(stdscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalScreen::flush() {
  write_all(out_);
  out_.clear();
}

void TerminalScreen::move_to(int terminal_row, int terminal_col) {
  if (terminal_row == at_row_ && terminal_col == at_col_) return;
  if (cursor_address_ != nullptr) {
    append_capability(out_, tiparm(cursor_address_, terminal_row, terminal_col));
  } else {
    out_ += "\x1b[" + std::to_string(terminal_row + 1) + ';' + std::to_string(terminal_col + 1) + 'H';
  }
  at_row_ = terminal_row;
  at_col_ = terminal_col;
}

void TerminalScreen::write_look(int terminal_row, int terminal_col, const Look& look) {
  if (last_cell_scrolls_ && terminal_row == LINES - 1 && terminal_col == COLS - 1) return;
  move_to(terminal_row, terminal_col);
  const int pen = pen_index(look.foreground, look.background, look.blink);
  if (pen != pen_) {
    out_ += pens_.at(static_cast<std::size_t>(pen));
    pen_ = pen;
  }
  if (utf8_) {
    append_utf8(out_, look.glyph);
  } else {
    out_ += static_cast<char>(look.glyph);
  }
  ++at_col_;
  // Past the last column the terminal waits to wrap; where the cursor then
  // stands differs between terminals.
  if (at_col_ >= COLS) at_row_ = at_col_ = -1;
}

void TerminalScreen::clear_window() {
  append_capability(out_, normal_ != nullptr ? normal_ : "\x1b[m");
  append_capability(out_, clear_ != nullptr ? clear_ : "\x1b[H\x1b[2J");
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
    clear_window();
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
        if (blinks_itself_) {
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
  append_capability(out_, shown ? cursor_normal_ : cursor_invisible_);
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
  if (shown && set_cursor_style_ != nullptr && style != cursor_style_) {
    append_capability(out_, tiparm(set_cursor_style_, style));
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
  append_capability(out_, normal_ != nullptr ? normal_ : "\x1b[m");
  pen_ = -1;
  if (cursor_style_sent_) out_ += default_cursor_style;
  cursor_style_ = -1;
  cursor_style_sent_ = false;
  append_capability(out_, cursor_normal_);
  cursor_shown_ = 1;
  flush();
}

}  // namespace orrery
