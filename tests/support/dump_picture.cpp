// Dumps painted as the adapter's picture: glyphs of the 8 x 16 font in the
// attribute's colours, the graphics screen's pixels doubled each way.
#include "tests/support/dump_picture.h"

#include <array>
#include <optional>

#include "platform/base/adapter_colours.h"
#include "platform/base/codepage437.h"
#include "platform/fonts/font.h"

namespace orrery::testing {
// Paints a dump into an array of 640 by 400 colour numbers. picture_of sends a mode 1 dump to
// graphics_picture; otherwise it walks the text cells, turns each character back into its code
// page 437 byte and gives it to paint_cell with its attribute. The array has its full size from
// the start, because paint_cell writes by computed index and never grows it.
void paint_cell(Picture& picture, int row, int col, int width, std::uint8_t ch, std::uint8_t attr, bool glyph_shown,
                std::uint16_t cursor) {
  const int cell_px = 640 / width;
  const auto glyph = orrery::glyph_8x16(ch);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < cell_px; ++x) {
      // At width 40 a cell is 16 pixels wide, so x = 5 takes glyph column 2 (bit 5), and each font
      // column covers two pixels.
      const bool lit = (glyph_shown && ((glyph[static_cast<std::size_t>(y)] >> (7 - x * 8 / cell_px)) & 1) != 0) ||
                       ((cursor >> y) & 1) != 0;
      picture[static_cast<std::size_t>(((row - 1) * 16 + y) * 640 + (col - 1) * cell_px + x)] =
          static_cast<std::uint8_t>(lit ? attr & 15 : (attr >> 4) & 7);
    }
  }
}

namespace {

Picture graphics_picture(const Dump& dump) {
  Picture picture(640 * 400, 0);
  for (int y = 0; y < 400; ++y) {
    const std::string& row = dump.rows.at(static_cast<std::size_t>(y / 2));
    for (int x = 0; x < 640; ++x) {
      // A row that stops short is filled up with colour 0.
      const char digit = static_cast<std::size_t>(x / 2) < row.size() ? row[static_cast<std::size_t>(x / 2)] : '0';
      picture[static_cast<std::size_t>(y * 640 + x)] = orrery::graphics_mode_colours.at(static_cast<std::size_t>((digit - '0') & 3));
    }
  }
  return picture;
}

}  // namespace

Picture picture_of(const Dump& dump, bool cursor_on, bool blink_on) {
  if (dump.mode == 1) return graphics_picture(dump);
  Picture picture(640 * 400, 0);
  for (int row = 1; row <= 25; ++row) {
    const std::string& text = dump.row(row);
    std::size_t at = 0;
    for (int col = 1; col <= dump.width; ++col) {
      const auto unicode = orrery::next_utf8(text, at);
      const auto ch = unicode ? orrery::unicode_to_cp437(*unicode) : std::nullopt;
      const std::uint8_t attr = dump.attribute(row, col);
      const std::uint16_t cursor =
          cursor_on && dump.cursor_on && row == dump.cursor_row && col == dump.cursor_col ? 0xF000 : 0;
      // Bit 7 marks blinking text: the off phase hides its glyph but keeps the background and
      // cursor.
      paint_cell(picture, row, col, dump.width, ch.value_or(0), attr, blink_on || (attr & 0x80) == 0, cursor);
    }
  }
  return picture;
}

}  // namespace orrery::testing
