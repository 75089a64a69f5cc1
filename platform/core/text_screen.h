// The emulated screen: cells, cursor, colours and the text window, with the
// output rules of direct screen writes (fitting, wrapping, scrolling); in
// mode 1 the same text drawn into the pixels of the graphics screen.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/base/types.h"

namespace orrery {

class TextScreen {
 public:
  const Frame& frame() const { return frame_; }

  void set_width(int columns);
  // Mode 0: the text screen at the width last set; mode 1: the graphics
  // screen with a text grid of 40 x 25. Either clears the screen and resets
  // the text window.
  void set_mode(int mode);
  int mode() const { return frame_.mode; }
  // Mode 1 only (graphics_screen.h tells the rules).
  void draw_box(int x1, int y1, int x2, int y2, int colour);
  void put_image(int x, int y, std::span<const std::int16_t> image, int action);
  void clear();
  void locate(std::optional<int> row, std::optional<int> col);
  void set_cursor(bool visible, std::optional<int> start_line, std::optional<int> stop_line);
  void set_color(int foreground, std::optional<int> background, std::optional<int> border);
  void print_text(const Text& text);
  void line_end();
  void tab_to(int column);
  void skip(int count);
  void set_text_window(int top_row, int bottom_row);
  void reset_text_window();
  int screen_char(int row, int col) const;

  // One column back (as character 29 does); the blank of an erased echo.
  void step_left();
  void blank_at_cursor();

  int row() const { return frame_.cursor_row; }
  int col() const { return frame_.cursor_col; }

 private:
  std::uint8_t attribute() const;
  void put(std::uint8_t ch);
  void write_cell(int row, int col, Cell cell);
  void reset_screen();
  void write_run(const Text& text, std::size_t begin, std::size_t end);
  void scroll_window();
  void blank_row(int row);
  // Generations count across every screen of the process, so that a back
  // end handed from one program's screen to the next never takes the new
  // one's first frame for one it has shown.
  void changed();

  Frame frame_;
  int text_width_ = 80;  // the width mode 0 returns to
  int window_top_ = 1;
  int window_bottom_ = 24;
  int foreground_ = 7;
  int background_ = 0;
};

}  // namespace orrery
