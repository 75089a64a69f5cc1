// Frame to terminal cells. ncurses keeps what the terminal shows and sends
// only the differences at doupdate, which is called once per frame.
#include "platform/backends/terminal/terminal_screen.h"

#include <algorithm>
#include <cwchar>
#include <string_view>
#include <vector>

#include "platform/backends/terminal/cga_colours.h"
#include "platform/backends/terminal/cursor_shape.h"
#include "platform/backends/terminal/ncurses_wide.h"
#include "platform/codepage437.h"

namespace orrery {
namespace {

constexpr wchar_t upper_half_block = 0x2580;
constexpr int pixels_per_column = graphics_width_px / max_columns;    // 4
constexpr int pixels_per_row = graphics_height_px / screen_rows;      // 8

// The four colours of the graphics screen as adapter colours: black, then
// the bright cyan, magenta and white of its usual palette.
constexpr std::array<int, 4> graphics_colours = {0, 11, 13, 15};

// A 40-column screen stands in the middle of the 80 columns, its letters
// as they are: spread over two columns each, words and lines drawn with
// box characters would fall apart.
int text_left_column(int width) { return (max_columns - width) / 2; }

// A string capability of the terminal, or null when it has none.
const char* string_capability(const char* name) {
  const char* text = tigetstr(name);
  return text == nullptr || text == reinterpret_cast<char*>(-1) ? nullptr : text;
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

// The most common colour other than 0 in a block of pixels, so that thin
// lines survive the coarse picture; 0 when the block is empty.
int block_colour(const Frame& frame, int top_px, int left_px, int height_px, int width_px) {
  std::array<int, 4> counts{};
  for (int y = top_px; y < top_px + height_px; ++y) {
    for (int x = left_px; x < left_px + width_px; ++x) {
      const auto at = static_cast<std::size_t>(y * graphics_width_px + x);
      if (at < frame.pixels.size()) ++counts.at(frame.pixels[at] & 3U);
    }
  }
  int best = 0;
  for (int colour = 1; colour < 4; ++colour) {
    if (counts.at(static_cast<std::size_t>(colour)) > 0 &&
        (best == 0 || counts.at(static_cast<std::size_t>(colour)) > counts.at(static_cast<std::size_t>(best)))) {
      best = colour;
    }
  }
  return graphics_colours.at(static_cast<std::size_t>(best));
}

}  // namespace

int rows_that_fit(const Frame& frame, int terminal_rows, int terminal_columns) {
  if (terminal_columns < max_columns) return 0;
  if (terminal_rows >= screen_rows) return screen_rows;
  if (terminal_rows == screen_rows - 1 && row_25_blank(frame)) return screen_rows - 1;
  return 0;
}

TerminalScreen::TerminalScreen(bool utf8) : utf8_(utf8) {
  for (int ch = 0; ch < 256; ++ch) {
    const auto code = static_cast<std::uint8_t>(ch);
    wchar_t glyph = L' ';
    if (!blank_character(code)) {
      const char32_t unicode = cp437_to_unicode(code);
      glyph = static_cast<wchar_t>(unicode);
      // A glyph that the terminal would not draw one column wide would shift
      // the rest of the row: show a stand-in instead.
      if (!utf8_ ? unicode > 0x7E : wcwidth(glyph) != 1) glyph = L'?';
    }
    glyphs_.at(static_cast<std::size_t>(ch)) = glyph;
  }
  blinks_itself_ = string_capability("blink") != nullptr;
  set_cursor_style_ = string_capability("Ss");
  reset_cursor_style_ = set_cursor_style_ != nullptr ? string_capability("Se") : nullptr;
  setup_colours();
}

void TerminalScreen::setup_colours() {
  if (!has_colors() || start_color() == ERR) {
    depth_ = ColourDepth::none;
    return;
  }
  if (tigetflag("RGB") > 0 || COLORS >= 0x1000000) {
    depth_ = ColourDepth::direct;
  } else if (can_change_color() && COLORS >= 256) {
    // The exact palette in sixteen slots of the terminal's own; endwin puts
    // the terminal's colours back.
    depth_ = ColourDepth::redefined;
    first_redefined_colour_ = COLORS - 16;
    for (int i = 0; i < 16; ++i) {
      const Rgb& rgb = cga_palette.at(static_cast<std::size_t>(i));
      const auto scale = [](std::uint8_t v) { return v * 1000 / 255; };
      init_extended_color(first_redefined_colour_ + i, scale(rgb.red), scale(rgb.green), scale(rgb.blue));
    }
  } else if (COLORS >= 16) {
    depth_ = ColourDepth::sixteen;
  } else {
    depth_ = ColourDepth::eight;
  }
}

int TerminalScreen::colour_number(int cga_colour) const {
  switch (depth_) {
    case ColourDepth::direct: return rgb_number(cga_palette.at(static_cast<std::size_t>(cga_colour & 15)));
    case ColourDepth::redefined: return first_redefined_colour_ + (cga_colour & 15);
    case ColourDepth::sixteen: return ansi_colour(cga_colour);
    case ColourDepth::eight: return ansi_colour(cga_colour) & 7;
    case ColourDepth::none: break;
  }
  return 0;
}

int TerminalScreen::pair_for(int cga_foreground, int cga_background) {
  if (depth_ == ColourDepth::none) return 0;
  const int foreground = colour_number(cga_foreground);
  const int background = colour_number(cga_background);
  const auto key = std::make_pair(foreground, background);
  if (const auto found = pairs_.find(key); found != pairs_.end()) return found->second;
  if (next_pair_ >= COLOR_PAIRS) return 0;  // all used: the terminal's own colours
  const int pair = next_pair_++;
  init_extended_pair(pair, foreground, background);
  pairs_.emplace(key, pair);
  return pair;
}

namespace {

struct CellLook {
  wchar_t glyph = L' ';
  attr_t attributes = A_NORMAL;
  int pair = 0;
};

cchar_t make_cell(const CellLook& look) {
  cchar_t cell{};
  std::array<wchar_t, 2> text = {look.glyph, L'\0'};
  int pair = look.pair;
  setcchar(&cell, text.data(), look.attributes, 0, &pair);
  return cell;
}

}  // namespace

void TerminalScreen::draw(const Frame& frame, bool blink_on) {
  const int rows = rows_that_fit(frame, LINES, COLS);
  if (rows == 0) {
    draw_notice();
    return;
  }
  if (notice_shown_ || repaint_all_) {
    drawn_rows_ = 0;
    werase(stdscr);
    if (repaint_all_) clearok(curscr, TRUE);
    notice_shown_ = false;
    repaint_all_ = false;
  }
  if (frame.mode == 1) {
    drawn_rows_ = 0;
    draw_pixels(frame, rows);
  } else {
    draw_text(frame, rows, blink_on);
  }
  place_cursor(frame, rows);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalScreen::draw_text(const Frame& frame, int rows, bool blink_on) {
  const int width = frame.width == 40 ? 40 : max_columns;
  const int left = text_left_column(width);
  const bool same_layout = drawn_rows_ == rows && drawn_width_ == width;
  if (!same_layout) werase(stdscr);
  for (int row = 1; row <= rows; ++row) {
    auto& drawn_row = drawn_.at(static_cast<std::size_t>(row - 1));
    for (int col = 1; col <= width; ++col) {
      const Cell& cell = frame.cell(row, col);
      Cell& drawn = drawn_row.at(static_cast<std::size_t>(col - 1));
      const bool blink_changed = (cell.attr & 0x80) != 0 && !blinks_itself_ && blink_on != drawn_blink_on_;
      if (same_layout && drawn == cell && !blink_changed) continue;
      drawn = cell;
      const CellColours colours = split_attribute(cell.attr);
      CellLook look;
      look.glyph = glyphs_.at(cell.ch);
      const int foreground = colours.foreground;
      if (depth_ == ColourDepth::eight && foreground >= 8) look.attributes |= A_BOLD;
      if (depth_ == ColourDepth::none) {
        if (foreground >= 8) look.attributes |= A_BOLD;
        if (colours.background != 0) look.attributes |= A_REVERSE;
      }
      if (colours.blink) {
        if (blinks_itself_) {
          look.attributes |= A_BLINK;
        } else if (!blink_on) {
          look.glyph = L' ';
        }
      }
      look.pair = pair_for(foreground, colours.background);
      const cchar_t written = make_cell(look);
      mvwadd_wchnstr(stdscr, row - 1, left + col - 1, &written, 1);
    }
  }
  drawn_rows_ = rows;
  drawn_width_ = width;
  drawn_blink_on_ = blink_on;
}

void TerminalScreen::draw_pixels(const Frame& frame, int rows) {
  std::vector<cchar_t> line(static_cast<std::size_t>(max_columns));
  const int half_px = pixels_per_row / 2;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < max_columns; ++col) {
      const int top = block_colour(frame, row * pixels_per_row, col * pixels_per_column, half_px, pixels_per_column);
      const int bottom =
          block_colour(frame, row * pixels_per_row + half_px, col * pixels_per_column, half_px, pixels_per_column);
      CellLook look;
      look.glyph = utf8_ ? upper_half_block : (top != 0 || bottom != 0 ? L'#' : L' ');
      if (depth_ == ColourDepth::eight && top >= 8) look.attributes |= A_BOLD;
      look.pair = pair_for(top, bottom);
      line[static_cast<std::size_t>(col)] = make_cell(look);
    }
    mvwadd_wchnstr(stdscr, row, 0, line.data(), max_columns);
  }
}

void TerminalScreen::show_cursor(bool visible) {
  const int state = visible ? 1 : 0;
  if (state == cursor_state_) return;
  if (cursor_state_ < 0) curs_set(1 - state);  // so that ncurses really sends the change
  curs_set(state);
  cursor_state_ = state;
}

void TerminalScreen::place_cursor(const Frame& frame, int rows) {
  const int width = frame.width == 40 ? 40 : max_columns;
  const bool on_screen = frame.mode == 0 && frame.cursor_row >= 1 && frame.cursor_row <= rows &&
                         frame.cursor_col >= 1 && frame.cursor_col <= width;
  show_cursor(frame.cursor_visible && on_screen);
  // The style goes out with the rest of the frame, in the same update.
  const int style = cursor_style_parameter(frame.cursor_start_line);
  if (frame.cursor_visible && on_screen && set_cursor_style_ != nullptr && style != cursor_style_) {
    putp(tiparm(set_cursor_style_, style));
    cursor_style_ = style;
    cursor_style_sent_ = true;
  }
  if (on_screen) wmove(stdscr, frame.cursor_row - 1, text_left_column(width) + frame.cursor_col - 1);
}

void TerminalScreen::restore_cursor_style() {
  if (!cursor_style_sent_ || reset_cursor_style_ == nullptr) return;
  putp(reset_cursor_style_);
  cursor_style_ = -1;
  cursor_style_sent_ = false;
}

void TerminalScreen::draw_notice() {
  drawn_rows_ = 0;
  if (!notice_shown_ || repaint_all_) {
    werase(stdscr);
    if (repaint_all_) clearok(curscr, TRUE);
    const std::string_view notice = small_window_notice;
    const int length = std::min(static_cast<int>(notice.size()), std::max(COLS, 1));
    const int row = std::max(LINES / 2, 0);
    const int col = std::max((COLS - length) / 2, 0);
    mvwaddnstr(stdscr, row, col, notice.data(), length);
    notice_shown_ = true;
    repaint_all_ = false;
  }
  show_cursor(false);
  wnoutrefresh(stdscr);
  doupdate();
}

}  // namespace orrery
