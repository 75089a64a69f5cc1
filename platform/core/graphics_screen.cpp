// The pixel operations of the graphics screen. After a box or an image the
// cells it covered are settled: a cell keeps its character while its pixels
// still show that character's glyph, reads as a blank when they are all
// background, and as 0 (no character) otherwise.
#include "platform/core/graphics_screen.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/base/failure.h"
#include "platform/fonts/font.h"

namespace orrery::graphics {
namespace {

[[noreturn]] void illegal_call(const std::string& call) { throw Failure("illegal function call: " + call); }

std::size_t at(int x, int y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(graphics_width_px) + static_cast<std::size_t>(x);
}

std::uint8_t* pixel_row(Frame& frame, int y) { return frame.pixels.data() + at(0, y); }

// The eight pixels of a cell's row read as one number, and the number that
// a glyph row of these bits makes in the text colour on the background:
// then a cell compares with a glyph, or with a blank, eight pixels at a time.
std::uint64_t row_of_cell(const Frame& frame, int x0, int y) {
  std::uint64_t pixels = 0;
  std::memcpy(&pixels, frame.pixels.data() + at(x0, y), sizeof pixels);
  return pixels;
}

// Each entry holds the eight pixels in memory order, as row_of_cell reads them.
const std::array<std::uint64_t, 256> glyph_rows = [] {
  std::array<std::uint64_t, 256> table{};
  for (std::size_t value = 0; value < table.size(); ++value) {
    std::array<std::uint8_t, cell_px> pixels{};
    for (int dx = 0; dx < cell_px; ++dx) {
      pixels[static_cast<std::size_t>(dx)] = ((value >> (7 - dx)) & 1) != 0 ? text_colour : background_colour;
    }
    std::memcpy(&table[value], pixels.data(), sizeof table[value]);
  }
  return table;
}();

std::uint64_t glyph_row_pixels(std::uint8_t bits) { return glyph_rows[bits]; }

// Whether the 8 x 8 pixels of a cell are exactly the glyph of ch.
bool cell_shows(const Frame& frame, int row, int col, std::uint8_t ch) {
  const auto glyph = glyph_8x8(ch);
  const int x0 = (col - 1) * cell_px;
  const int y0 = (row - 1) * cell_px;
  for (int dy = 0; dy < cell_px; ++dy) {
    if (row_of_cell(frame, x0, y0 + dy) != glyph_row_pixels(glyph[static_cast<std::size_t>(dy)])) return false;
  }
  return true;
}

bool cell_blank(const Frame& frame, int row, int col) {
  const int x0 = (col - 1) * cell_px;
  const int y0 = (row - 1) * cell_px;
  for (int dy = 0; dy < cell_px; ++dy) {
    if (row_of_cell(frame, x0, y0 + dy) != glyph_row_pixels(0)) return false;
  }
  return true;
}

// The cells that the pixel box [x0, x1] x [y0, y1] (inclusive, on screen)
// touches, after it was drawn. A blank's glyph is all background, so for a
// cell holding one the test for a blank cell decides alone.
void settle_cells(Frame& frame, int x0, int y0, int x1, int y1) {
  for (int row = y0 / cell_px + 1; row <= y1 / cell_px + 1; ++row) {
    for (int col = x0 / cell_px + 1; col <= x1 / cell_px + 1; ++col) {
      Cell& cell = frame.cell(row, col);
      if (cell.ch != 0 && cell.ch != ' ' && cell_shows(frame, row, col, cell.ch)) continue;
      cell.ch = cell_blank(frame, row, col) ? ' ' : 0;
    }
  }
}

std::uint8_t combine(std::uint8_t beneath, std::uint8_t drawn, int action) {
  switch (action) {
    case image_action::combine_xor: return static_cast<std::uint8_t>(beneath ^ drawn);
    case image_action::combine_or: return static_cast<std::uint8_t>(beneath | drawn);
    case image_action::copy: return drawn;
    case image_action::inverted_copy: return static_cast<std::uint8_t>(3 - drawn);
    case image_action::combine_and: return static_cast<std::uint8_t>(beneath & drawn);
    default: return beneath;
  }
}

// Data byte i of an image: the bytes of each word low-order first.
std::uint8_t data_byte(std::span<const std::int16_t> image, std::size_t i) {
  const auto word = static_cast<std::uint16_t>(image[2 + i / 2]);
  return static_cast<std::uint8_t>(word >> (8 * (i % 2)));
}

// The four pixels of each value of a byte, as they lie in memory: the
// leftmost in its top bits.
const std::array<std::array<std::uint8_t, 4>, 256> byte_pixels = [] {
  std::array<std::array<std::uint8_t, 4>, 256> table{};
  for (std::size_t value = 0; value < table.size(); ++value) {
    for (std::size_t p = 0; p < 4; ++p) table[value][p] = static_cast<std::uint8_t>((value >> (6 - 2 * p)) & 3);
  }
  return table;
}();

// The pixels of count data bytes of an image, from byte first on, four a
// byte into out; a word at a time where whole words are wanted.
void unpack_bytes(std::span<const std::int16_t> image, std::size_t first, std::size_t count, std::uint8_t* out) {
  if (count == 0) return;
  if (first % 2 != 0) {  // a row that starts in a word's high byte
    std::memcpy(out, byte_pixels[data_byte(image, first)].data(), 4);
    ++first;
    --count;
    out += 4;
  }
  const std::int16_t* words = image.data() + 2 + first / 2;
  for (std::size_t w = 0; w < count / 2; ++w) {
    const auto word = static_cast<std::uint16_t>(words[w]);
    std::memcpy(out + 8 * w, byte_pixels[word & 0xFF].data(), 4);
    std::memcpy(out + 8 * w + 4, byte_pixels[word >> 8].data(), 4);
  }
  if (count % 2 != 0) std::memcpy(out + 4 * (count - 1), byte_pixels[data_byte(image, first + count - 1)].data(), 4);
}

std::string position(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

}  // namespace

void clear_pixels(Frame& frame) {
  frame.pixels.assign(static_cast<std::size_t>(graphics_width_px) * static_cast<std::size_t>(graphics_height_px),
                      background_colour);
}

void draw_glyph(Frame& frame, int row, int col, std::uint8_t ch) {
  const auto glyph = glyph_8x8(ch);
  const int x0 = (col - 1) * cell_px;
  for (int dy = 0; dy < cell_px; ++dy) {
    const std::uint8_t bits = glyph[static_cast<std::size_t>(dy)];
    std::memcpy(pixel_row(frame, (row - 1) * cell_px + dy) + x0, &glyph_rows[bits], cell_px);
  }
}

void blank_text_rows(Frame& frame, int first_row, int last_row) {
  std::uint8_t* begin = pixel_row(frame, (first_row - 1) * cell_px);
  std::uint8_t* end = pixel_row(frame, last_row * cell_px - 1) + graphics_width_px;
  std::fill(begin, end, background_colour);
}

void scroll_text_rows(Frame& frame, int top_row, int bottom_row) {
  if (bottom_row <= top_row) return;
  std::uint8_t* to = pixel_row(frame, (top_row - 1) * cell_px);
  const std::uint8_t* from = pixel_row(frame, top_row * cell_px);
  const std::uint8_t* end = pixel_row(frame, bottom_row * cell_px - 1) + graphics_width_px;
  std::copy(from, end, to);
}

void fill_box(Frame& frame, int x1, int y1, int x2, int y2, int colour) {
  if (colour < 0 || colour > 3) illegal_call("draw_line colour " + std::to_string(colour));
  const int x0 = std::max(std::min(x1, x2), 0);
  const int x_end = std::min(std::max(x1, x2), graphics_width_px - 1);
  const int y0 = std::max(std::min(y1, y2), 0);
  const int y_end = std::min(std::max(y1, y2), graphics_height_px - 1);
  if (x0 > x_end || y0 > y_end) return;
  for (int y = y0; y <= y_end; ++y) {
    std::uint8_t* row = pixel_row(frame, y);
    std::fill(row + x0, row + x_end + 1, static_cast<std::uint8_t>(colour));
  }
  settle_cells(frame, x0, y0, x_end, y_end);
}

void put_image(Frame& frame, int x, int y, std::span<const std::int16_t> image, int action) {
  if (image.size() < 2) {
    illegal_call("put_image at " + position(x, y) + ": the buffer is too short for an image header");
  }
  if (action < image_action::combine_xor || action > image_action::combine_and) {
    illegal_call("put_image action " + std::to_string(action));
  }
  const int width_bits = image[0];
  const int height_px = image[1];
  if (width_bits < 0 || height_px < 0 || width_bits % 2 != 0) {
    illegal_call("put_image at " + position(x, y) + ": an image " + std::to_string(width_bits) + " bits wide and " +
                 std::to_string(height_px) + " rows high is not one of 2-bit pixels");
  }
  const int width_px = width_bits / 2;
  const auto size_text = [&] { return std::to_string(width_px) + " x " + std::to_string(height_px); };
  if (x < 0 || y < 0 || x > graphics_width_px - width_px || y > graphics_height_px - height_px) {
    illegal_call("put_image at " + position(x, y) + ": an image of " + size_text() + " pixels does not fit the screen");
  }
  const std::size_t row_bytes = (static_cast<std::size_t>(width_bits) + 7) / 8;
  const std::size_t data_bytes = row_bytes * static_cast<std::size_t>(height_px);
  const std::size_t words_needed = 2 + (data_bytes + 1) / 2;
  if (image.size() < words_needed) {
    illegal_call("put_image at " + position(x, y) + ": an image of " + size_text() + " pixels needs " +
                 std::to_string(words_needed) + " words, the buffer holds " + std::to_string(image.size()));
  }
  if (width_px == 0 || height_px == 0) return;

  // A copied row is unpacked straight onto the screen, all but the pixels
  // of a last part byte; any other action unpacks a row first, then
  // combines it with what lies beneath. A row that fits the screen has at
  // most graphics_width_px pixels.
  std::array<std::uint8_t, graphics_width_px> drawn{};
  const auto whole_bytes = static_cast<std::size_t>(width_px / 4);
  const auto left_over = static_cast<std::size_t>(width_px % 4);
  for (int dy = 0; dy < height_px; ++dy) {
    const std::size_t row_start = static_cast<std::size_t>(dy) * row_bytes;
    std::uint8_t* out = pixel_row(frame, y + dy) + x;
    if (action == image_action::copy) {
      unpack_bytes(image, row_start, whole_bytes, out);
      if (left_over != 0) {
        unpack_bytes(image, row_start + whole_bytes, 1, drawn.data());
        std::memcpy(out + 4 * whole_bytes, drawn.data(), left_over);
      }
    } else {
      unpack_bytes(image, row_start, row_bytes, drawn.data());
      for (int p = 0; p < width_px; ++p) out[p] = combine(out[p], drawn[static_cast<std::size_t>(p)], action);
    }
  }
  settle_cells(frame, x, y, x + width_px - 1, y + height_px - 1);
}

}  // namespace orrery::graphics
