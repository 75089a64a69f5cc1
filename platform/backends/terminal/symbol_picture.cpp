// Symbols for the graphics screen. The frame is widened to chafa's working
// size of 8 x 8 pixels a cell by whole numbers (chafa resamples anything
// else, blending the colours), and the colours chafa gives back are taken to
// the nearest of the four. Cells of one colour need no symbol and are not
// given to chafa.
#include "platform/backends/terminal/symbol_picture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cwchar>

#include "platform/backends/terminal/graphics_colours.h"
#include "platform/base/codepage437.h"

namespace orrery {
namespace {

constexpr int text_columns = 40;

bool blank_character(std::uint8_t ch) { return ch == ' ' || ch == 255; }

// The one of the colours in mask (bit c for colour c) nearest to a colour
// that chafa gave back, which may be a blend of them: a blend of black and
// white is nearer cyan than either, though the picture holds no cyan.
int nearest_colour_of(std::uint32_t packed_rgb, unsigned mask) {
  return nearest_graphics_colour(static_cast<int>((packed_rgb >> 16) & 0xFF), static_cast<int>((packed_rgb >> 8) & 0xFF),
                                 static_cast<int>(packed_rgb & 0xFF), mask);
}

// How far a packed colour is from one of the four, squared.
long distance_to(std::uint32_t packed_rgb, int colour) {
  const Rgb& rgb = graphics_rgb(colour);
  const long red = static_cast<long>((packed_rgb >> 16) & 0xFF) - rgb.red;
  const long green = static_cast<long>((packed_rgb >> 8) & 0xFF) - rgb.green;
  const long blue = static_cast<long>(packed_rgb & 0xFF) - rgb.blue;
  return red * red + green * green + blue * blue;
}

void append_utf8_glyph(std::string& out, char32_t glyph) {
  if (glyph < 0x80) {
    out += static_cast<char>(glyph);
  } else if (glyph < 0x800) {
    out += static_cast<char>(0xC0 | (glyph >> 6));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  } else if (glyph < 0x10000) {
    out += static_cast<char>(0xE0 | (glyph >> 12));
    out += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (glyph >> 18));
    out += static_cast<char>(0x80 | ((glyph >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  }
}

// Runs of text on one row of the grid: words with single blanks between
// them, [first, last], 1-based. Two blanks or more end a run, so that labels
// side by side keep their own places. A character alone between blanks with
// another such character above or below it is a letter of a word written
// down a column (the viewer's banners): it is a run of its own, or the
// letters of such a column would be drawn beside each other on one row and
// in their own cell on the next, and the words after them moved left.
std::vector<std::pair<int, int>> text_runs(const Frame& frame, int row) {
  const auto is_text_at = [&](int r, int col) {
    if (r < 1 || r > screen_rows || col < 1 || col > text_columns) return false;
    const std::uint8_t ch = frame.cell(r, col).ch;
    return ch != 0 && !blank_character(ch);
  };
  const auto is_text = [&](int col) { return is_text_at(row, col); };
  const auto alone = [&](int r, int col) {
    return is_text_at(r, col) && !is_text_at(r, col - 1) && !is_text_at(r, col + 1);
  };
  const auto down_a_column = [&](int col) { return alone(row, col) && (alone(row - 1, col) || alone(row + 1, col)); };
  std::vector<std::pair<int, int>> runs;
  int col = 1;
  while (col <= text_columns) {
    if (!is_text(col)) {
      ++col;
      continue;
    }
    int last = col;
    while (last + 1 <= text_columns &&
           (is_text(last + 1) || (blank_character(frame.cell(row, last + 1).ch) && is_text(last + 2) &&
                                  !down_a_column(last) && !down_a_column(last + 2)))) {
      last += is_text(last + 1) ? 1 : 2;
    }
    runs.emplace_back(col, last);
    col = last + 1;
  }
  return runs;
}

}  // namespace

SymbolPicture::SymbolPicture(const SymbolOptions& options, const TerminalGeometry& geometry) : options_(options) {
  set_geometry(geometry);
}

SymbolPicture::~SymbolPicture() = default;

void SymbolPicture::set_geometry(const TerminalGeometry& geometry) {
  geometry_ = geometry;
  scale_ = std::clamp(std::min(geometry.columns / 80, geometry.rows / screen_rows), 1, max_scale);
  columns_ = 80 * scale_;
  rows_ = screen_rows * scale_;
  shown_rows_ = std::min(rows_, std::max(geometry.rows, 0));
  left_ = std::max(0, (geometry.columns - columns_) / 2);
  top_ = std::max(0, (geometry.rows - rows_) / 2);

  // One row of cells: the cells of the frame that need a symbol are drawn
  // on it a row at a time.
  canvas_.reset();
  canvas_ = make_symbol_canvas(!options_.utf8     ? SymbolSet::ascii
                               : options_.console ? SymbolSet::half_blocks
                                                  : SymbolSet::blocks,
                               columns_);

  const auto pixels = static_cast<std::size_t>(columns_ * symbol_cell_px) * static_cast<std::size_t>(rows_ * symbol_cell_px);
  rgba_.assign(static_cast<std::size_t>(columns_ * symbol_cell_px * symbol_cell_px) * 4, 0);
  colour_at_.assign(pixels, 0);
  symbol_colours_.clear();
  symbols_.assign(static_cast<std::size_t>(columns_ * rows_), TermCell{});
  cells_.assign(static_cast<std::size_t>(columns_ * rows_), TermCell{});
  drawn_.clear();
}

void SymbolPicture::compose(const Frame& frame) {
  take_pixels(frame);
  // A cell whose pixels are those of the frame before keeps its symbol; a
  // cell of one colour is a blank of that colour, as chafa would make it.
  // chafa's work goes by the number of cells, so it is given only the
  // others: cells of two colours or more, packed into its row of cells.
  std::vector<std::size_t> mixed;
  std::vector<unsigned> masks;
  for (int y = 0; y < rows_; ++y) {
    for (int x = 0; x < columns_; ++x) {
      const auto cell = static_cast<std::size_t>(y * columns_ + x);
      if (!symbol_colours_.empty() && cell_unchanged(x, y)) continue;
      const unsigned mask = colours_in_cell(x, y);
      if (std::popcount(mask) == 1) {
        const auto colour = static_cast<std::uint8_t>(std::countr_zero(mask));
        symbols_[cell] = TermCell{U' ', colour, colour};
        continue;
      }
      mixed.push_back(cell);
      masks.push_back(mask);
    }
  }
  for (std::size_t first = 0; first < mixed.size(); first += static_cast<std::size_t>(columns_)) {
    const std::size_t count = std::min(mixed.size() - first, static_cast<std::size_t>(columns_));
    fill_canvas_row(std::span(mixed).subspan(first, count));
    canvas_->draw(rgba_.data());
    for (std::size_t k = 0; k < count; ++k) {
      take_symbol(symbols_[mixed[first + k]], static_cast<int>(k), masks[first + k]);
    }
  }
  symbol_colours_ = colour_at_;
  cells_ = symbols_;
  write_text(frame);
}

void SymbolPicture::take_pixels(const Frame& frame) {
  const int width_px = columns_ * symbol_cell_px;
  const int height_px = rows_ * symbol_cell_px;
  const int step_x = width_px / graphics_width_px;
  const int step_y = height_px / graphics_height_px;
  std::size_t at = 0;
  for (int y = 0; y < height_px; ++y) {
    const auto row = static_cast<std::size_t>((y / step_y) * graphics_width_px);
    for (int x = 0; x < width_px; ++x) colour_at_[at++] = frame.pixels[row + static_cast<std::size_t>(x / step_x)] & 3;
  }
}

void SymbolPicture::fill_canvas_row(std::span<const std::size_t> cells) {
  const int width_px = columns_ * symbol_cell_px;
  std::fill(rgba_.begin(), rgba_.end(), 0);
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const auto cell = static_cast<int>(cells[k]);
    const int x0 = (cell % columns_) * symbol_cell_px;
    const int y0 = (cell / columns_) * symbol_cell_px;
    for (int dy = 0; dy < symbol_cell_px; ++dy) {
      const std::uint8_t* from = colour_at_.data() + static_cast<std::size_t>((y0 + dy) * width_px + x0);
      std::uint8_t* to = rgba_.data() + (static_cast<std::size_t>(dy * width_px) + k * symbol_cell_px) * 4;
      for (int dx = 0; dx < symbol_cell_px; ++dx) {
        const Rgb& rgb = graphics_rgb(from[dx]);
        *to++ = rgb.red;
        *to++ = rgb.green;
        *to++ = rgb.blue;
        *to++ = 0xFF;
      }
    }
  }
  for (std::size_t k = cells.size(); k < static_cast<std::size_t>(columns_); ++k) {
    for (int dy = 0; dy < symbol_cell_px; ++dy) {
      std::uint8_t* to = rgba_.data() + (static_cast<std::size_t>(dy * width_px) + k * symbol_cell_px) * 4;
      for (int dx = 0; dx < symbol_cell_px; ++dx) to[dx * 4 + 3] = 0xFF;
    }
  }
}

void SymbolPicture::take_symbol(TermCell& cell, int x, unsigned mask) const {
  cell.glyph = canvas_->symbol_at(x);
  const SymbolCanvas::Colours colours = canvas_->colours_at(x);
  cell.foreground = static_cast<std::uint8_t>(nearest_colour_of(colours.foreground, mask));
  cell.background = static_cast<std::uint8_t>(nearest_colour_of(colours.background, mask));
  // Of two colours, a symbol with a shape shows one in front of the
  // other: where chafa's two came nearest the same one, the other goes
  // to whichever of chafa's is nearer it. A blank or a full block shows
  // one colour only, which stays.
  if (std::popcount(mask) == 2 && cell.foreground == cell.background && cell.glyph != U' ' &&
      cell.glyph != U'\u2588') {
    const int other = std::countr_zero(mask & ~(1u << cell.foreground));
    if (distance_to(colours.foreground, other) < distance_to(colours.background, other)) {
      cell.foreground = static_cast<std::uint8_t>(other);
    } else {
      cell.background = static_cast<std::uint8_t>(other);
    }
  }
  if (cell.foreground == cell.background) cell.glyph = U' ';
}

// Text over the symbols: each run written from its first cell, one
// terminal cell a character, the rest of its area blank.
void SymbolPicture::write_text(const Frame& frame) {
  const int across = columns_ / text_columns;
  const int down = rows_ / screen_rows;
  for (int row = 1; row <= screen_rows; ++row) {
    for (const auto& [first, last] : text_runs(frame, row)) {
      for (int y = (row - 1) * down; y < row * down; ++y) {
        for (int x = (first - 1) * across; x < last * across; ++x) {
          cells_[static_cast<std::size_t>(y * columns_ + x)] = TermCell{U' ', 3, 0};
        }
      }
      const int text_y = (row - 1) * down + (down - 1) / 2;
      for (int col = first; col <= last; ++col) {
        const std::uint8_t ch = frame.cell(row, col).ch;
        char32_t glyph = blank_character(ch) ? U' ' : cp437_to_unicode(ch);
        // A glyph the terminal would not draw one column wide would shift
        // the rest of the row.
        if (!options_.utf8 ? glyph > 0x7E : wcwidth(static_cast<wchar_t>(glyph)) != 1) glyph = U'?';
        cells_[static_cast<std::size_t>(text_y * columns_ + (first - 1) * across + (col - first))].glyph = glyph;
      }
    }
  }
}

bool SymbolPicture::cell_unchanged(int x, int y) const {
  const auto width_px = static_cast<std::size_t>(columns_ * symbol_cell_px);
  for (int py = y * symbol_cell_px; py < (y + 1) * symbol_cell_px; ++py) {
    const std::size_t from = static_cast<std::size_t>(py) * width_px + static_cast<std::size_t>(x * symbol_cell_px);
    if (!std::equal(colour_at_.begin() + static_cast<std::ptrdiff_t>(from),
                    colour_at_.begin() + static_cast<std::ptrdiff_t>(from + symbol_cell_px),
                    symbol_colours_.begin() + static_cast<std::ptrdiff_t>(from))) {
      return false;
    }
  }
  return true;
}

unsigned SymbolPicture::colours_in_cell(int x, int y) const {
  const int width_px = columns_ * symbol_cell_px;
  unsigned mask = 0;
  for (int py = y * symbol_cell_px; py < (y + 1) * symbol_cell_px; ++py) {
    const auto row = static_cast<std::size_t>(py) * static_cast<std::size_t>(width_px);
    for (int px = x * symbol_cell_px; px < (x + 1) * symbol_cell_px; ++px) {
      mask |= 1u << colour_at_[row + static_cast<std::size_t>(px)];
    }
  }
  return mask;
}

std::string SymbolPicture::colours_sequence(int foreground, int background) const {
  const auto adapter = [](int colour) { return graphics_mode_colours.at(static_cast<std::size_t>(colour & 3)); };
  return pen_sequence(options_.colours, adapter(foreground), adapter(background), false);
}

std::string SymbolPicture::update(const Frame& frame) {
  if (frame.pixels.size() != static_cast<std::size_t>(graphics_width_px) * graphics_height_px) return {};
  compose(frame);
  const bool all = drawn_.empty();
  std::string out;
  int cursor_y = -1;
  int cursor_x = -1;
  int colours = -1;
  for (int y = 0; y < shown_rows_; ++y) {
    for (int x = 0; x < columns_; ++x) {
      const auto at = static_cast<std::size_t>(y * columns_ + x);
      const TermCell& cell = cells_[at];
      if (!all && drawn_[at] == cell) continue;
      if (cursor_y != y || cursor_x != x) {
        out += "\x1b[" + std::to_string(top_ + y + 1) + ";" + std::to_string(left_ + x + 1) + "H";
      }
      const int wanted = cell.foreground * 4 + cell.background;
      if (wanted != colours) {
        out += colours_sequence(cell.foreground, cell.background);
        colours = wanted;
      }
      append_utf8_glyph(out, cell.glyph);
      cursor_y = y;
      cursor_x = x + 1;
    }
  }
  if (!out.empty()) out += "\x1b[0m";
  drawn_ = cells_;
  return out;
}

}  // namespace orrery
