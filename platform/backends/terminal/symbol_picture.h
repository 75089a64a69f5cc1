// The graphics screen in character cells, for terminals that show no
// pictures: chafa picks a block symbol and two of the four colours for each
// cell, while the text of the 40 x 25 grid is shown as text. Only the cells
// that changed are sent again.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/backends/terminal/pixel_picture.h"
#include "platform/backends/terminal/symbol_canvas.h"
#include "platform/backends/terminal/terminal_capabilities.h"
#include "platform/base/types.h"

namespace orrery {

struct SymbolOptions {
  bool utf8 = true;      // the locale writes UTF-8; otherwise ASCII only
  bool console = false;  // the Linux console, whose font has only the half blocks
  ColourWay colours = ColourWay::palette16;  // as the text painter sends them
};

class SymbolPicture {
 public:
  SymbolPicture(const SymbolOptions& options, const TerminalGeometry& geometry);
  ~SymbolPicture();
  SymbolPicture(const SymbolPicture&) = delete;
  SymbolPicture& operator=(const SymbolPicture&) = delete;

  // The bytes that bring the terminal's cells from what they show to this
  // frame; nothing when no cell changed.
  std::string update(const Frame& frame);

  // The window changed size or its screen was cleared: the next update
  // sends every cell, laid out for this geometry.
  void set_geometry(const TerminalGeometry& geometry);

  // Cells of the picture for each text row and column: 2 x 1 in an 80 x 25
  // window, 4 x 2 from 160 x 50, 6 x 3 from 240 x 75, and so on up to a
  // bound on the memory it takes.
  int scale() const { return scale_; }

  // The cells of the window that the picture covers.
  TerminalCapabilities::Box box() const { return {top_, left_, shown_rows_, columns_}; }

  // The largest scale, 12 x 6 cells a text cell (8 x 8 pixels for each
  // of 480 x 150 cells: 4.6 MB).
  static constexpr int max_scale = 6;

 private:
  struct TermCell {
    char32_t glyph = U' ';
    std::uint8_t foreground = 3;
    std::uint8_t background = 0;
    friend bool operator==(const TermCell&, const TermCell&) = default;
  };

  // symbols_ and cells_ for the frame, chafa asked only for the cells that
  // changed and hold more than one colour.
  void compose(const Frame& frame);
  // colour_at_ from the frame's pixels.
  void take_pixels(const Frame& frame);
  // chafa's row of cells from the pixels of these cells of the grid, the
  // rest of the row opaque black.
  void fill_canvas_row(std::span<const std::size_t> cells);
  // The symbol and colours chafa drew at x of its row, of the colours in mask.
  void take_symbol(TermCell& cell, int x, unsigned mask) const;
  // The frame's text over the symbols, in cells_.
  void write_text(const Frame& frame);
  // The colours (bit c for colour c) of the pixels under cell (x, y).
  unsigned colours_in_cell(int x, int y) const;
  // Whether cell (x, y) has the pixels that its symbol was made from.
  bool cell_unchanged(int x, int y) const;
  std::string colours_sequence(int foreground, int background) const;

  SymbolOptions options_;
  TerminalGeometry geometry_;
  int scale_ = 1;
  int columns_ = 80;  // cells of the picture across and down
  int rows_ = 25;
  int shown_rows_ = 25;  // fewer when the window has fewer rows
  int left_ = 0;
  int top_ = 0;
  std::unique_ptr<SymbolCanvas> canvas_;
  std::vector<std::uint8_t> rgba_;       // chafa's row of cells, 8 x 8 RGBA pixels each
  std::vector<std::uint8_t> colour_at_;  // the colour (0-3) of each pixel of the grid, 8 x 8 a cell
  std::vector<std::uint8_t> symbol_colours_;  // the colour_at_ that symbols_ were made from; empty: none
  std::vector<TermCell> symbols_;             // each cell from its pixels alone
  std::vector<TermCell> cells_;               // the symbols with the text over them
  std::vector<TermCell> drawn_;  // empty: the terminal shows nothing of ours
};

}  // namespace orrery
