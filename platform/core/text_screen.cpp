// The text screen's output rules. A whole-screen window covers rows 1 to 24:
// row 25 is reached only by locate and never scrolls. In mode 1 every cell
// written is drawn into the pixels as well.
#include "platform/core/text_screen.h"

#include <atomic>
#include <string>
#include <vector>

#include "platform/base/failure.h"
#include "platform/core/graphics_screen.h"

namespace orrery {

namespace {

constexpr std::uint8_t line_end_char = 13;
constexpr std::uint8_t step_left_char = 29;

// Every caller checks its arguments before it changes anything, so a throw from here leaves the
// screen as it was.
[[noreturn]] void illegal_call(const std::string& call) { throw Failure("illegal function call: " + call); }

// An omitted argument becomes an empty string, so a locate given only column 90 is reported as
// "locate , 90".
std::string optional_text(std::optional<int> value) { return value ? std::to_string(*value) : std::string(); }

}  // namespace

std::uint8_t TextScreen::attribute() const {
  // The graphics screen's text has one look, whatever the colours set.
  if (frame_.mode == 1) return graphics::text_colour;
  // Foregrounds 16 to 31 are colours 0 to 15 with the blink bit. Foreground 20 on background 1
  // gives 0x80 | 0x10 | 4 = 0x94.
  const int blink = foreground_ >= 16 ? 0x80 : 0;
  return static_cast<std::uint8_t>(blink | (background_ << 4) | (foreground_ & 15));
}

// Blanks take the colours now set, not those the row had. Only the columns of the current width
// are touched.
void TextScreen::blank_row(int row) {
  for (int col = 1; col <= frame_.width; ++col) frame_.cell(row, col) = Cell{' ', attribute()};
  if (frame_.mode == 1) graphics::blank_text_rows(frame_, row, row);
}

void TextScreen::write_cell(int row, int col, Cell cell) {
  frame_.cell(row, col) = cell;
  if (frame_.mode == 1) graphics::draw_glyph(frame_, row, col, cell.ch);
}

// The counter is bumped before it is stored, so the first changed frame gets 1. It is atomic
// because screens on different threads may draw from it.
void TextScreen::changed() {
  static std::atomic<std::uint64_t> last_generation{0};
  frame_.generation = ++last_generation;
}

// Mode and width must be set before this runs, because the attribute and the clearing of pixels
// depend on the mode. The colours and the cursor's shape are kept.
void TextScreen::reset_screen() {
  window_top_ = 1;
  window_bottom_ = 24;
  if (frame_.mode == 1) graphics::clear_pixels(frame_);
  for (int row = 1; row <= screen_rows; ++row) {
    // Goes to max_columns rather than the current width, so that a narrow screen leaves no old
    // text in the cells beyond its edge.
    for (int col = 1; col <= max_columns; ++col) frame_.cell(row, col) = Cell{' ', attribute()};
  }
  frame_.cursor_row = 1;
  frame_.cursor_col = 1;
  changed();
}

void TextScreen::set_width(int columns) {
  if (columns != 40 && columns != 80) illegal_call("set_width " + std::to_string(columns));
  if (frame_.mode == 1 && columns != 40) illegal_call("set_width " + std::to_string(columns) + " in mode 1");
  // In mode 1 the only width let through is 40, and the call then just clears the screen;
  // text_width_ keeps the width that mode 0 will return to.
  if (frame_.mode == 0) {
    text_width_ = columns;
    frame_.width = columns;
  }
  reset_screen();
}

void TextScreen::set_mode(int mode) {
  if (mode != 0 && mode != 1) illegal_call("set_screen_mode " + std::to_string(mode));
  frame_.mode = mode;
  frame_.width = mode == 1 ? graphics_width_px / graphics::cell_px : text_width_;
  // Swapping with an empty vector gives the pixel memory back, where clear() would keep the
  // capacity.
  if (mode == 0) std::vector<std::uint8_t>().swap(frame_.pixels);
  reset_screen();
}

void TextScreen::draw_box(int x1, int y1, int x2, int y2, int colour) {
  if (frame_.mode != 1) illegal_call("draw_line in mode 0 (the text screen)");
  graphics::fill_box(frame_, x1, y1, x2, y2, colour);
  changed();
}

void TextScreen::put_image(int x, int y, std::span<const std::int16_t> image, int action) {
  if (frame_.mode != 1) illegal_call("put_image in mode 0 (the text screen)");
  graphics::put_image(frame_, x, y, image, action);
  changed();
}

void TextScreen::clear() {
  for (int row = window_top_; row <= window_bottom_; ++row) blank_row(row);
  // Row 25 lies outside the whole-screen window, so it is blanked separately. With a window of
  // rows 5 to 10 only those six rows are cleared, and the cursor goes to row 5, column 1.
  if (window_top_ == 1 && window_bottom_ == 24) blank_row(25);
  frame_.cursor_row = window_top_;
  frame_.cursor_col = 1;
  changed();
}

// An omitted row or column stays as it is. The row is checked against the screen, not the window,
// so the cursor may be placed outside the window.
void TextScreen::locate(std::optional<int> row, std::optional<int> col) {
  if ((row && (*row < 1 || *row > screen_rows)) || (col && (*col < 1 || *col > frame_.width))) {
    illegal_call("locate " + optional_text(row) + ", " + optional_text(col));
  }
  if (row) frame_.cursor_row = *row;
  if (col) frame_.cursor_col = *col;
  changed();
}

void TextScreen::set_cursor(bool visible, std::optional<int> start_line, std::optional<int> stop_line) {
  if ((start_line && (*start_line < 0 || *start_line > 31)) || (stop_line && (*stop_line < 0 || *stop_line > 31))) {
    illegal_call("set_cursor " + optional_text(start_line) + ", " + optional_text(stop_line));
  }
  frame_.cursor_visible = visible;
  if (start_line) frame_.cursor_start_line = *start_line;
  if (stop_line) frame_.cursor_stop_line = *stop_line;
  changed();
}

void TextScreen::set_color(int foreground, std::optional<int> background, std::optional<int> border) {
  if (foreground < 0 || foreground > 31 || (background && (*background < 0 || *background > 7)) ||
      (border && (*border < 0 || *border > 15))) {
    illegal_call("set_color " + std::to_string(foreground) + ", " + optional_text(background) + ", " +
                 optional_text(border));
  }
  foreground_ = foreground;
  if (background) background_ = *background;
  if (border) frame_.border = *border;
  changed();
}

void TextScreen::scroll_window() {
  // Rows count from 1 and cells from 0, so cells.at(row) is the row below. Going downwards, each
  // row is read before it is overwritten. In a window of one row nothing is copied and the row is
  // just blanked.
  for (int row = window_top_; row < window_bottom_; ++row) {
    frame_.cells.at(static_cast<std::size_t>(row - 1)) = frame_.cells.at(static_cast<std::size_t>(row));
  }
  if (frame_.mode == 1) graphics::scroll_text_rows(frame_, window_top_, window_bottom_);
  blank_row(window_bottom_);
}

void TextScreen::line_end() {
  frame_.cursor_col = 1;
  // Only the window's bottom row scrolls. Elsewhere the cursor just moves down, and on row 25,
  // when the window ends above it, it goes back to column 1 of the same row.
  if (frame_.cursor_row == window_bottom_) {
    scroll_window();
  } else if (frame_.cursor_row < screen_rows) {
    ++frame_.cursor_row;
  }
  changed();
}

// The callers of put mark the frame changed once, after all their
// characters: a run of text is one change.
void TextScreen::put(std::uint8_t ch) {
  write_cell(frame_.cursor_row, frame_.cursor_col, Cell{ch, attribute()});
  // Writing into the last column moves the cursor on at once.
  if (frame_.cursor_col >= frame_.width) {
    // Filling the last cell of the window's bottom row therefore scrolls at once, before another
    // character arrives.
    line_end();
  } else {
    ++frame_.cursor_col;
  }
}

// Moves without erasing. From column 1 it goes to the end of the row above only if that row is in
// the window; at the window's top left corner it stays put. From row 25 it can step back into a
// window that ends at row 24.
void TextScreen::step_left() {
  if (frame_.cursor_col > 1) {
    --frame_.cursor_col;
  } else if (frame_.cursor_row - 1 >= window_top_ && frame_.cursor_row - 1 <= window_bottom_) {
    --frame_.cursor_row;
    frame_.cursor_col = frame_.width;
  }
  changed();
}

// The cursor does not move, so an echoed character is erased by step_left and then this.
void TextScreen::blank_at_cursor() {
  write_cell(frame_.cursor_row, frame_.cursor_col, Cell{' ', attribute()});
  changed();
}

void TextScreen::write_run(const Text& text, std::size_t begin, std::size_t end) {
  if (begin == end) return;
  // A run too long for the rest of the row starts on the next row, unless
  // the cursor already stands at the row's start.
  const auto room = static_cast<std::size_t>(frame_.width - frame_.cursor_col + 1);
  // At column 75 of 80 there is room for 6: a run of 6 stays on the row, and one of 7 starts on
  // the next. A run wider than the screen also starts on a fresh row and is then wrapped by put.
  if (frame_.cursor_col > 1 && end - begin > room) line_end();
  for (std::size_t i = begin; i < end; ++i) put(static_cast<std::uint8_t>(text[i]));
  changed();
}

// Splits the text at characters 13 and 29 and fits each run between them on its own. Other codes,
// 10 among them, are written as cells. No line end is added after the text.
void TextScreen::print_text(const Text& text) {
  std::size_t run_begin = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto ch = static_cast<std::uint8_t>(text[i]);
    if (ch != line_end_char && ch != step_left_char) continue;
    write_run(text, run_begin, i);
    if (ch == line_end_char) {
      line_end();
    } else {
      step_left();
    }
    run_begin = i + 1;
  }
  write_run(text, run_begin, text.size());
}

void TextScreen::tab_to(int column) {
  // Columns past the width wrap round: at width 80, column 80 stays 80, 81 becomes 1 and 100
  // becomes 20.
  if (column > frame_.width) column = (column - 1) % frame_.width + 1;
  if (column < 1) column = 1;
  // A cursor already past the column goes on to the next row. For column 1 that is all, and
  // line_end has marked the change. Otherwise blanks are written up to the cell before the column,
  // so this loop never reaches the last column and cannot wrap.
  if (frame_.cursor_col > column) line_end();
  if (frame_.cursor_col >= column) return;
  while (frame_.cursor_col < column) put(' ');
  changed();
}

// The blanks overwrite what is there in the current colours, and a long count wraps and scrolls as
// text does.
void TextScreen::skip(int count) {
  if (count <= 0) return;
  for (int i = 0; i < count; ++i) put(' ');
  changed();
}

// The window may include row 25, which then scrolls with it. The text on the screen is left alone;
// only the cursor moves, to the window's top left.
void TextScreen::set_text_window(int top_row, int bottom_row) {
  if (top_row < 1 || bottom_row > screen_rows || top_row > bottom_row) {
    illegal_call("set_text_window " + std::to_string(top_row) + ", " + std::to_string(bottom_row));
  }
  window_top_ = top_row;
  window_bottom_ = bottom_row;
  frame_.cursor_row = top_row;
  frame_.cursor_col = 1;
  changed();
}

void TextScreen::reset_text_window() {
  window_top_ = 1;
  window_bottom_ = 24;
  frame_.cursor_row = 1;
  frame_.cursor_col = 1;
  changed();
}

int TextScreen::screen_char(int row, int col) const {
  if (row < 1 || row > screen_rows || col < 1 || col > frame_.width) {
    illegal_call("screen_char " + std::to_string(row) + ", " + std::to_string(col));
  }
  // Reads the cell, not the pixels, so in mode 1 boxes and images drawn over the text do not alter
  // the answer.
  return frame_.cell(row, col).ch;
}

}  // namespace orrery
