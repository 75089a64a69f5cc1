// The symbols view's one use of chafa: a row of character cells that it
// fills with block symbols from their pixels. chafa (with GLib) is a module
// of its own, loaded when a terminal first shows the graphics screen as
// symbols.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/loadable_module.h"

namespace orrery {

// The symbols a terminal can show.
enum class SymbolSet {
  ascii,        // the locale writes no UTF-8
  half_blocks,  // the Linux console, whose font has only the half blocks
  blocks,       // blocks, quadrants and halves
};

class SymbolCanvas {
 public:
  virtual ~SymbolCanvas() = default;
  // The pixels of the row of cells: 8 x 8 RGBA pixels a cell, without gaps.
  virtual void draw(const std::uint8_t* rgba) = 0;
  // Cell x of the row as drawn: its symbol and its two colours (0xRRGGBB),
  // which may be blends of the pixels' colours.
  struct Colours {
    std::uint32_t foreground;
    std::uint32_t background;
  };
  virtual char32_t symbol_at(int x) const = 0;
  virtual Colours colours_at(int x) const = 0;
};

// The pixels of a cell across and down.
inline constexpr int symbol_cell_px = 8;

struct SymbolsModule : ModuleHeader {
  std::unique_ptr<SymbolCanvas> (*make_canvas)(SymbolSet symbols, int columns);
};

inline constexpr const char* symbols_module_file = "orrery-symbols.so";

extern "C" [[gnu::weak]] const SymbolsModule orrery_symbols_module;

// A canvas of `columns` cells from the module, loaded on first use; a
// Failure when it cannot be loaded.
std::unique_ptr<SymbolCanvas> make_symbol_canvas(SymbolSet symbols, int columns);

}  // namespace orrery
