// Paints frames into the 640 x 400 picture: text cells of 8 x 16 pixels (16
// x 16 in 40 columns, each glyph pixel doubled), graphics pixels as 2 x 2
// blocks. A cell is painted again only when its look changes, so that a
// blink phase costs only the cells that blink.
#include "platform/backends/pixel/screen_picture.h"

#include <algorithm>
#include <bit>
#include <span>
#include <string>

#include "platform/base/adapter_colours.h"
#include "platform/fonts/font.h"

namespace orrery {
namespace {

// Keeps a picture of colour numbers in colours_ and reports the rectangles that changed. paint
// compares the frame with what was last painted, held in looks_ for text cells and pixels_ for
// graphics, and redraws only the differences. paint_blink_turn is the short way for a cursor turn
// and falls back to paint when more may have changed. valid_ says whether those records still
// describe colours_; while it is false, the next paint redraws everything and reports the whole
// picture.
constexpr int cursor_lines_per_cell = 8;  // the adapter's cell, in scan lines
constexpr int graphics_scale = picture_width_px / graphics_width_px;  // 2
// Must divide graphics_height_px evenly, since the band loop in paint_pixels does not check its
// last rows against the height.
constexpr int band_rows_px = 8;  // graphics rows compared as one band: a text row's height

constexpr std::uint8_t notice_foreground = 15;
constexpr std::uint8_t notice_background = 4;
constexpr int notice_line_chars = 72;

int foreground_of(std::uint8_t attr) { return attr & 0x0F; }
int background_of(std::uint8_t attr) { return (attr >> 4) & 0x07; }
bool blinks(std::uint8_t attr) { return (attr & 0x80) != 0; }

// The columns of a text screen: 40, else the full 80.
int text_columns(const Frame& frame) { return frame.width == 40 ? 40 : max_columns; }

// At most this many lines, so that the box with a blank row above and
// below stays on the screen; a longer message is cut, its end shown as "...".
constexpr auto notice_max_lines = static_cast<std::size_t>(screen_rows - 2);

// The lines of a notice: cut at blanks where it can, so that no line is
// longer than notice_line_chars and there are no more than notice_max_lines.
std::vector<std::string> notice_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    if (lines.size() == notice_max_lines) {
      std::string& last = lines.back();
      // A full line of 72 characters is cut to 69, so that the three dots still fit.
      last.resize(std::min(last.size(), static_cast<std::size_t>(notice_line_chars - 3)));
      last += "...";
      break;
    }
    std::size_t length = std::min(text.size(), static_cast<std::size_t>(notice_line_chars));
    if (length < text.size()) {
      // The search takes in one character past the limit, so a word ending exactly at character 72
      // keeps its line whole. A blank at position 0 is refused, as it would give an empty line.
      const std::size_t blank = text.substr(0, length + 1).rfind(' ');
      if (blank != std::string_view::npos && blank > 0) length = blank;
    }
    lines.emplace_back(text.substr(0, length));
    text.remove_prefix(length);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return lines;
}

}  // namespace

std::uint16_t cursor_rows(int start_line, int stop_line) {
  if (start_line < 0 || start_line >= cursor_lines_per_cell || stop_line < 0) return 0;
  const auto lines_from = [](int first, int last) {
    std::uint16_t rows = 0;
    for (int line = first; line <= std::min(last, cursor_lines_per_cell - 1); ++line) {
      rows = static_cast<std::uint16_t>(rows | (0x3U << (2 * line)));
    }
    return rows;
  };
  if (start_line <= stop_line) return lines_from(start_line, stop_line);
  // A start below the stop line wraps round into two parts: start 6 and stop 1 give 0xF00F.
  return static_cast<std::uint16_t>(lines_from(start_line, cursor_lines_per_cell - 1) | lines_from(0, stop_line));
}

ScreenPicture::ScreenPicture()
    : colours_(static_cast<std::size_t>(picture_width_px * picture_height_px), 0) {}

std::vector<PictureRect> ScreenPicture::paint(const Frame& frame, BlinkPhases phases) {
  const int width = frame.mode == 1 ? 40 : text_columns(frame);
  if (frame.mode != mode_ || width != width_) valid_ = false;
  std::vector<PictureRect> damage;
  if (frame.mode == 1) {
    paint_pixels(frame, damage);
  } else {
    paint_text(frame, phases, damage);
  }
  // The painters add no rectangles while valid_ is false, so the whole picture is reported here.
  // valid_ and mode_ may change only after painting, because the painters read their old values.
  if (!valid_) damage.assign(1, PictureRect{0, 0, picture_width_px, picture_height_px});
  valid_ = true;
  mode_ = frame.mode;
  width_ = width;
  return damage;
}

// Looks at the cursor's cell alone, so the frame must be the one last painted; other changed cells
// would go unnoticed. A turned text phase matters only if some cell blinks, and then paint goes
// over them all.
std::vector<PictureRect> ScreenPicture::paint_blink_turn(const Frame& frame, BlinkPhases phases) {
  const int row = frame.cursor_row;
  const int col = frame.cursor_col;
  const int width = text_columns(frame);
  if (!valid_ || frame.mode != 0 || mode_ != 0 || width != width_ || (text_blinks_ && phases.text_on != text_on_) ||
      row < 1 || row > screen_rows || col < 1 || col > width) {
    return paint(frame, phases);
  }
  text_on_ = phases.text_on;
  const CellLook look = look_of(frame, phases, row, col);
  CellLook& painted = looks_.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(col - 1));
  if (painted == look) return {};
  CellLook cursor_apart = painted;
  cursor_apart.cursor = look.cursor;
  // The rows the cursor came to or left; the whole cell if more changed.
  const unsigned rows = cursor_apart == look ? (painted.cursor ^ look.cursor) & 0xFFFFU : 0xFFFFU;
  painted = look;
  const int cell_width_px = picture_width_px / width;
  paint_cell(row, col, cell_width_px, look);
  const int first_row = std::countr_zero(rows);
  const int rows_px = static_cast<int>(std::bit_width(rows)) - first_row;
  return {PictureRect{(col - 1) * cell_width_px, (row - 1) * glyph_height_px + first_row, cell_width_px, rows_px}};
}

ScreenPicture::CellLook ScreenPicture::look_of(const Frame& frame, BlinkPhases phases, int row, int col) const {
  const Cell& cell = frame.cell(row, col);
  CellLook look;
  look.ch = cell.ch;
  look.attr = cell.attr;
  look.glyph_shown = !blinks(cell.attr) || phases.text_on;
  if (row == frame.cursor_row && col == frame.cursor_col && frame.cursor_visible && phases.cursor_on) {
    look.cursor = cursor_rows(frame.cursor_start_line, frame.cursor_stop_line);
  }
  return look;
}

void ScreenPicture::paint_text(const Frame& frame, BlinkPhases phases, std::vector<PictureRect>& damage) {
  const int width = text_columns(frame);
  const int cell_width_px = picture_width_px / width;
  text_blinks_ = false;
  text_on_ = phases.text_on;
  for (int row = 1; row <= screen_rows; ++row) {
    int first_changed = 0;
    int last_changed = -1;
    for (int col = 1; col <= width; ++col) {
      const CellLook look = look_of(frame, phases, row, col);
      // Noted before unchanged cells are skipped, or a blinking cell that kept its look would be
      // missed.
      text_blinks_ = text_blinks_ || blinks(look.attr);
      CellLook& painted = looks_.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(col - 1));
      if (valid_ && painted == look) continue;
      painted = look;
      paint_cell(row, col, cell_width_px, look);
      if (last_changed < 0) first_changed = col;
      last_changed = col;
    }
    // One rectangle spans the row's first to last changed cell, unchanged ones between included:
    // columns 3 and 10 of 80 give x 16 and width 64.
    if (valid_ && last_changed >= 0) {
      damage.push_back(PictureRect{(first_changed - 1) * cell_width_px, (row - 1) * glyph_height_px,
                                   (last_changed - first_changed + 1) * cell_width_px, glyph_height_px});
    }
  }
}

void ScreenPicture::paint_cell(int row, int col, int cell_width_px, const CellLook& look) {
  const std::span<const std::uint8_t> glyph = glyph_8x16(look.ch);
  const auto foreground = static_cast<std::uint8_t>(foreground_of(look.attr));
  const auto background = static_cast<std::uint8_t>(background_of(look.attr));
  const int dot_width_px = cell_width_px / 8;
  const int left_px = (col - 1) * cell_width_px;
  const int top_px = (row - 1) * glyph_height_px;
  for (int y = 0; y < glyph_height_px; ++y) {
    const bool cursor_row = ((look.cursor >> y) & 1U) != 0;
    const unsigned bits = look.glyph_shown ? glyph[static_cast<std::size_t>(y)] : 0U;
    std::uint8_t* out = &colours_[static_cast<std::size_t>((top_px + y) * picture_width_px + left_px)];
    for (int x = 0; x < cell_width_px; ++x) {
      // Bit 7 is the leftmost dot. With 16-pixel cells dot_width_px is 2, so x 0 and 1 both read
      // it. A cursor row is solid foreground even while the glyph is hidden.
      const bool lit = cursor_row || ((bits >> (7 - x / dot_width_px)) & 1U) != 0;
      out[x] = lit ? foreground : background;
    }
  }
}

void ScreenPicture::paint_pixels(const Frame& frame, std::vector<PictureRect>& damage) {
  const auto total = static_cast<std::size_t>(graphics_width_px * graphics_height_px);
  if (!valid_ || mode_ != 1) pixels_.assign(total, 0xFF);  // nothing matches: all painted
  for (int band = 0; band < graphics_height_px; band += band_rows_px) {
    int first_changed = graphics_width_px;
    int last_changed = -1;
    for (int y = band; y < band + band_rows_px; ++y) {
      for (int x = 0; x < graphics_width_px; ++x) {
        const auto at = static_cast<std::size_t>(y * graphics_width_px + x);
        // Pixels missing from a short frame count as 0, and the mask keeps the palette index
        // within 0 to 3.
        const std::uint8_t pixel = at < frame.pixels.size() ? static_cast<std::uint8_t>(frame.pixels[at] & 3U) : 0;
        if (pixels_[at] == pixel) continue;
        pixels_[at] = pixel;
        const std::uint8_t colour = graphics_mode_colours.at(pixel);
        for (int dy = 0; dy < graphics_scale; ++dy) {
          std::uint8_t* out =
              &colours_[static_cast<std::size_t>((y * graphics_scale + dy) * picture_width_px + x * graphics_scale)];
          std::fill(out, out + graphics_scale, colour);
        }
        first_changed = std::min(first_changed, x);
        last_changed = std::max(last_changed, x);
      }
    }
    if (valid_ && mode_ == 1 && last_changed >= 0) {
      damage.push_back(PictureRect{first_changed * graphics_scale, band * graphics_scale,
                                   (last_changed - first_changed + 1) * graphics_scale, band_rows_px * graphics_scale});
    }
  }
}

// Centres a box with two blank columns at each side and a blank row above and below. A longest
// line of 20 characters gives 24 columns, starting at column (80 - 24) / 2 + 1 = 29.
PictureRect ScreenPicture::paint_notice(std::string_view text) {
  const std::vector<std::string> lines = notice_lines(text);
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  const int columns = static_cast<int>(longest) + 4;
  const int rows = static_cast<int>(lines.size()) + 2;
  const int left_col = (max_columns - columns) / 2 + 1;
  const int top_row = (screen_rows - rows) / 2 + 1;
  const std::uint8_t attr = static_cast<std::uint8_t>(notice_background << 4 | notice_foreground);
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < columns; ++col) {
      CellLook look;
      look.attr = attr;
      look.ch = ' ';
      const int line = row - 1;
      const int at = col - 2;
      if (line >= 0 && line < static_cast<int>(lines.size()) && at >= 0 &&
          at < static_cast<int>(lines[static_cast<std::size_t>(line)].size())) {
        look.ch = static_cast<std::uint8_t>(lines[static_cast<std::size_t>(line)][static_cast<std::size_t>(at)]);
      }
      paint_cell(top_row + row, left_col + col, 8, look);
    }
  }
  // The box went into colours_ but not into looks_ or pixels_, so a later paint must not trust
  // them.
  valid_ = false;
  return PictureRect{(left_col - 1) * 8, (top_row - 1) * glyph_height_px, columns * 8, rows * glyph_height_px};
}

}  // namespace orrery
