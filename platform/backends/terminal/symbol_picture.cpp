// Symbols for the graphics screen. The frame is widened to chafa's working
// size of 8 x 8 pixels a cell by whole numbers (chafa resamples anything
// else, blending the colours), and the colours chafa gives back are taken to
// the nearest of the four.
#include "platform/backends/terminal/symbol_picture.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <cwchar>

#include "platform/backends/terminal/graphics_colours.h"
#include "platform/codepage437.h"

namespace orrery {
namespace {

constexpr int chafa_cell_px = 8;
constexpr int text_columns = 40;

bool blank_character(std::uint8_t ch) { return ch == ' ' || ch == 255; }

int nearest_colour(guint32 packed_rgb) {
  int best = 0;
  long best_distance = -1;
  for (int colour = 0; colour < 4; ++colour) {
    const Rgb& rgb = graphics_rgb(colour);
    const long dr = static_cast<long>((packed_rgb >> 16) & 0xFF) - rgb.red;
    const long dg = static_cast<long>((packed_rgb >> 8) & 0xFF) - rgb.green;
    const long db = static_cast<long>(packed_rgb & 0xFF) - rgb.blue;
    const long distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = colour;
      best_distance = distance;
    }
  }
  return best;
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
// side by side keep their own places.
std::vector<std::pair<int, int>> text_runs(const Frame& frame, int row) {
  const auto is_text = [&](int col) {
    const std::uint8_t ch = frame.cell(row, col).ch;
    return ch != 0 && !blank_character(ch);
  };
  std::vector<std::pair<int, int>> runs;
  int col = 1;
  while (col <= text_columns) {
    if (!is_text(col)) {
      ++col;
      continue;
    }
    int last = col;
    while (last + 1 <= text_columns &&
           (is_text(last + 1) || (last + 2 <= text_columns && blank_character(frame.cell(row, last + 1).ch) &&
                                  is_text(last + 2)))) {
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

SymbolPicture::~SymbolPicture() {
  if (canvas_ != nullptr) chafa_canvas_unref(canvas_);
}

void SymbolPicture::set_geometry(const TerminalGeometry& geometry) {
  geometry_ = geometry;
  scale_ = 1;
  for (const int scale : {2, 4}) {
    if (geometry.columns >= 80 * scale && geometry.rows >= screen_rows * scale) scale_ = scale;
  }
  columns_ = 80 * scale_;
  rows_ = screen_rows * scale_;
  shown_rows_ = std::min(rows_, std::max(geometry.rows, 0));
  left_ = std::max(0, (geometry.columns - columns_) / 2);
  top_ = std::max(0, (geometry.rows - rows_) / 2);

  if (canvas_ != nullptr) chafa_canvas_unref(canvas_);
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, columns_, rows_);
  chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_work_factor(config, 1.0f);
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  if (!options_.utf8) {
    chafa_symbol_map_add_by_tags(symbols,
                                 static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_ASCII | CHAFA_SYMBOL_TAG_SPACE));
  } else if (options_.console) {
    chafa_symbol_map_add_by_tags(
        symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_SPACE));
  } else {
    chafa_symbol_map_add_by_tags(
        symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_QUAD | CHAFA_SYMBOL_TAG_HALF |
                                              CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_SPACE));
    chafa_symbol_map_remove_by_tags(symbols,
                                    static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BAD | CHAFA_SYMBOL_TAG_WIDE));
  }
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_symbol_map_unref(symbols);
  canvas_ = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);

  rgba_.assign(static_cast<std::size_t>(columns_ * chafa_cell_px) * static_cast<std::size_t>(rows_ * chafa_cell_px) * 4,
               0);
  cells_.assign(static_cast<std::size_t>(columns_ * rows_), TermCell{});
  drawn_.clear();
}

void SymbolPicture::compose(const Frame& frame) {
  const int width_px = columns_ * chafa_cell_px;
  const int height_px = rows_ * chafa_cell_px;
  const int step_x = width_px / graphics_width_px;
  const int step_y = height_px / graphics_height_px;
  std::size_t at = 0;
  for (int y = 0; y < height_px; ++y) {
    const auto row = static_cast<std::size_t>((y / step_y) * graphics_width_px);
    for (int x = 0; x < width_px; ++x) {
      const Rgb& rgb = graphics_rgb(frame.pixels[row + static_cast<std::size_t>(x / step_x)]);
      rgba_[at++] = rgb.red;
      rgba_[at++] = rgb.green;
      rgba_[at++] = rgb.blue;
      rgba_[at++] = 0xFF;
    }
  }
  chafa_canvas_draw_all_pixels(canvas_, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba_.data(), width_px, height_px,
                               width_px * 4);
  for (int y = 0; y < rows_; ++y) {
    for (int x = 0; x < columns_; ++x) {
      gint foreground = 0;
      gint background = 0;
      chafa_canvas_get_colors_at(canvas_, x, y, &foreground, &background);
      TermCell& cell = cells_[static_cast<std::size_t>(y * columns_ + x)];
      cell.glyph = chafa_canvas_get_char_at(canvas_, x, y);
      cell.foreground = static_cast<std::uint8_t>(nearest_colour(static_cast<guint32>(foreground)));
      cell.background = static_cast<std::uint8_t>(nearest_colour(static_cast<guint32>(background)));
      if (cell.foreground == cell.background) cell.glyph = U' ';
    }
  }
  // Text over the symbols: each run written from its first cell, one
  // terminal cell a character, the rest of its area blank.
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

std::string SymbolPicture::colours_sequence(int foreground, int background) const {
  static constexpr std::array<int, 4> indexed_256 = {16, 87, 207, 231};
  static constexpr std::array<int, 4> foreground_16 = {30, 96, 95, 97};
  static constexpr std::array<int, 4> background_16 = {40, 106, 105, 107};
  static constexpr std::array<int, 4> foreground_8 = {30, 36, 35, 37};
  static constexpr std::array<int, 4> background_8 = {40, 46, 45, 47};
  const auto f = static_cast<std::size_t>(foreground);
  const auto b = static_cast<std::size_t>(background);
  switch (options_.colours) {
    case SymbolColours::direct: {
      const Rgb& fg = graphics_rgb(foreground);
      const Rgb& bg = graphics_rgb(background);
      return "\x1b[0;38;2;" + std::to_string(fg.red) + ";" + std::to_string(fg.green) + ";" + std::to_string(fg.blue) +
             ";48;2;" + std::to_string(bg.red) + ";" + std::to_string(bg.green) + ";" + std::to_string(bg.blue) + "m";
    }
    case SymbolColours::indexed_256:
      return "\x1b[0;38;5;" + std::to_string(indexed_256.at(f)) + ";48;5;" + std::to_string(indexed_256.at(b)) + "m";
    case SymbolColours::sixteen:
      return "\x1b[0;" + std::to_string(foreground_16.at(f)) + ";" + std::to_string(background_16.at(b)) + "m";
    case SymbolColours::eight:
      return "\x1b[0;" + std::string(foreground != 0 ? "1;" : "") + std::to_string(foreground_8.at(f)) + ";" +
             std::to_string(background_8.at(b)) + "m";
  }
  return {};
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
