// The screen as the adapter would put it on a monitor: a 640 x 400 picture of
// colour numbers 0-15, painted from a frame and the phases of blinking, with
// the regions that changed since the last paint, so that the window copies
// out only those.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/types.h"

namespace orrery {

inline constexpr int picture_width_px = 640;
inline constexpr int picture_height_px = 400;
inline constexpr int glyph_height_px = 16;

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// Where the two blinks stand: blinking text is shown in its on phase, the
// cursor in its own (it blinks twice as fast).
struct BlinkPhases {
  bool text_on = true;
  bool cursor_on = true;
  friend bool operator==(const BlinkPhases&, const BlinkPhases&) = default;
};

// The pixel rows (0-15 of a 16-row cell) that the cursor covers, one bit a
// row (bit 0 the top), for the scan lines start to stop of the adapter's
// eight-line cell. A start after the stop wraps round the bottom, as the
// adapter's cursor does, and a start past the cell shows nothing.
std::uint16_t cursor_rows(int start_line, int stop_line);

class ScreenPicture {
 public:
  ScreenPicture();

  // Paints the frame and returns the regions that differ from the last
  // paint (none when nothing changed), each at most one text row high.
  std::vector<PictureRect> paint(const Frame& frame, BlinkPhases phases);

  // Paints the frame painted last again at new phases. When only the
  // cursor's phase turned, only its cell is looked at, and the region is the
  // rows of the cell that the cursor covers: a blink of the cursor costs a
  // few rows of pixels, not a look at every cell. Else as paint.
  std::vector<PictureRect> paint_blink_turn(const Frame& frame, BlinkPhases phases);

  // Writes a notice over the middle of the picture, white on red, cut into
  // lines that fit the screen; the next paint repaints what it covered.
  PictureRect paint_notice(std::string_view text);

  // The next paint repaints everything.
  void repaint_all() { valid_ = false; }

  std::uint8_t at(int x, int y) const {
    return colours_[static_cast<std::size_t>(y * picture_width_px + x)];
  }
  const std::vector<std::uint8_t>& colours() const { return colours_; }

 private:
  // What decides the look of one text cell.
  struct CellLook {
    std::uint8_t ch = 0;
    std::uint8_t attr = 0;
    bool glyph_shown = true;
    std::uint16_t cursor = 0;
    friend bool operator==(const CellLook&, const CellLook&) = default;
  };

  CellLook look_of(const Frame& frame, BlinkPhases phases, int row, int col) const;
  void paint_text(const Frame& frame, BlinkPhases phases, std::vector<PictureRect>& damage);
  void paint_pixels(const Frame& frame, std::vector<PictureRect>& damage);
  void paint_cell(int row, int col, int cell_width_px, const CellLook& look);

  std::vector<std::uint8_t> colours_;
  bool valid_ = false;
  int mode_ = -1;
  int width_ = 0;
  std::array<std::array<CellLook, max_columns>, screen_rows> looks_{};
  bool text_blinks_ = false;  // some cell painted blinks
  bool text_on_ = true;  // the phase of blinking text painted
  std::vector<std::uint8_t> pixels_;  // mode 1: the frame's pixels as last painted
};

}  // namespace orrery
