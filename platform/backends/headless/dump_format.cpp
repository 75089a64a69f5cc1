// Formats a frame as a dump block: text rows in UTF-8 through the code page
// 437 table, attributes as hexadecimal pairs, or pixel colours as digits.
#include "platform/backends/headless/dump_format.h"

#include <cmath>
#include <cstdint>

#include "platform/base/codepage437.h"

namespace orrery {
namespace {

constexpr std::string_view hex_digits = "0123456789ABCDEF";

int shown_width(const Frame& frame) {
  if (frame.mode == 1) return 40;
  return frame.width >= 1 && frame.width <= max_columns ? frame.width : max_columns;
}

void append_text_rows(std::string& out, const Frame& frame, int width) {
  for (int row = 1; row <= screen_rows; ++row) {
    for (int col = 1; col <= width; ++col) {
      const std::uint8_t ch = frame.cell(row, col).ch;
      // NUL has no glyph; the display shows it as an empty cell.
      append_utf8(out, ch == 0 ? U' ' : cp437_to_unicode(ch));
    }
    out += '\n';
  }
  out += "--- attributes\n";
  for (int row = 1; row <= screen_rows; ++row) {
    for (int col = 1; col <= width; ++col) {
      const std::uint8_t attr = frame.cell(row, col).attr;
      out += hex_digits[attr >> 4];
      out += hex_digits[attr & 0x0F];
    }
    out += '\n';
  }
}

void append_pixel_rows(std::string& out, const Frame& frame) {
  const std::size_t row_px = static_cast<std::size_t>(graphics_width_px);
  for (std::size_t y = 0; y < static_cast<std::size_t>(graphics_height_px); ++y) {
    for (std::size_t x = 0; x < row_px; ++x) {
      const std::size_t at = y * row_px + x;
      // A frame short of pixels shows the rest as background.
      const std::uint8_t colour = at < frame.pixels.size() ? frame.pixels[at] & 0x03 : 0;
      out += static_cast<char>('0' + colour);
    }
    out += '\n';
  }
}

}  // namespace

std::string dump_block(const Frame& frame, int number, double time_ms) {
  const int width = shown_width(frame);
  const int mode = frame.mode == 1 ? 1 : 0;
  std::string out;
  out.reserve(mode == 1 ? 65'000 : 8'000);
  out += "=== dump " + std::to_string(number) + " at " + std::to_string(std::llround(time_ms)) + " ms\n";
  out += "mode " + std::to_string(mode) + " width " + std::to_string(width) + " cursor " +
         std::to_string(frame.cursor_row) + " " + std::to_string(frame.cursor_col) +
         (frame.cursor_visible ? " on\n" : " off\n");
  if (mode == 1)
    append_pixel_rows(out, frame);
  else
    append_text_rows(out, frame, width);
  return out;
}

}  // namespace orrery
