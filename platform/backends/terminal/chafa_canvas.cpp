// The row of symbols drawn by chafa: the symbols module's whole content.
#include <chafa.h>

#include "orrery_module_build.h"
#include "platform/backends/terminal/symbol_canvas.h"

namespace orrery {
namespace {

// The caller owns the reference returned and has to release it.
ChafaSymbolMap* symbol_map(SymbolSet set) {
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  const auto tags = [](auto... each) { return static_cast<ChafaSymbolTags>((each | ...)); };
  switch (set) {
    case SymbolSet::ascii:
      chafa_symbol_map_add_by_tags(symbols, tags(CHAFA_SYMBOL_TAG_ASCII, CHAFA_SYMBOL_TAG_SPACE));
      break;
    case SymbolSet::half_blocks:
      chafa_symbol_map_add_by_tags(symbols,
                                   tags(CHAFA_SYMBOL_TAG_HALF, CHAFA_SYMBOL_TAG_SOLID, CHAFA_SYMBOL_TAG_SPACE));
      break;
    case SymbolSet::blocks:
      chafa_symbol_map_add_by_tags(symbols, tags(CHAFA_SYMBOL_TAG_BLOCK, CHAFA_SYMBOL_TAG_QUAD, CHAFA_SYMBOL_TAG_HALF,
                                                 CHAFA_SYMBOL_TAG_SOLID, CHAFA_SYMBOL_TAG_SPACE));
      // Symbols can carry several tags at once, so this has to come after the adding: it takes out
      // again those the wider tags above brought in.
      chafa_symbol_map_remove_by_tags(symbols, tags(CHAFA_SYMBOL_TAG_BAD, CHAFA_SYMBOL_TAG_WIDE));
      break;
  }
  return symbols;
}

class ChafaSymbolCanvas final : public SymbolCanvas {
 public:
  ChafaSymbolCanvas(SymbolSet set, int columns) : width_px_(columns * symbol_cell_px) {
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    // The least work: chafa then takes the symbol whose shape is nearest
    // the cell's pixels, where its fuller search weighs blends of colours
    // that the cell, shown in its own colours only, never has. Measured on
    // a page of the viewer's pictures: less than half the CPU, and a
    // quarter fewer pixels wrong.
    chafa_canvas_config_set_work_factor(config, 0.0f);
    ChafaSymbolMap* symbols = symbol_map(set);
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_symbol_map_unref(symbols);
    chafa_canvas_config_set_geometry(config, columns, 1);
    canvas_ = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
  }
  ~ChafaSymbolCanvas() override { chafa_canvas_unref(canvas_); }
  ChafaSymbolCanvas(const ChafaSymbolCanvas&) = delete;
  ChafaSymbolCanvas& operator=(const ChafaSymbolCanvas&) = delete;

  // rgba must hold width_px_ x symbol_cell_px pixels of four bytes, rows packed without padding,
  // alpha not multiplied into the colours. The symbols and colours read afterwards are those of
  // the latest draw.
  void draw(const std::uint8_t* rgba) override {
    chafa_canvas_draw_all_pixels(canvas_, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba, width_px_, symbol_cell_px,
                                 width_px_ * 4);
  }
  char32_t symbol_at(int x) const override { return chafa_canvas_get_char_at(canvas_, x, 0); }
  Colours colours_at(int x) const override {
    gint foreground = 0;
    gint background = 0;
    // In true colour each value is packed as 0xRRGGBB; chafa gives -1 for a transparent colour,
    // which the casts below turn into 0xFFFFFFFF.
    chafa_canvas_get_colors_at(canvas_, x, 0, &foreground, &background);
    return {static_cast<std::uint32_t>(foreground), static_cast<std::uint32_t>(background)};
  }

 private:
  int width_px_;
  ChafaCanvas* canvas_ = nullptr;
};

std::unique_ptr<SymbolCanvas> make_chafa_canvas(SymbolSet set, int columns) {
  // chafa would share each frame's work among a pool as large as the
  // machine's processors; for a screen of this size starting those threads
  // costs several times the work, which one thread does at once.
  chafa_set_n_threads(1);
  return std::make_unique<ChafaSymbolCanvas>(set, columns);
}

}  // namespace

extern "C" const SymbolsModule orrery_symbols_module{ORRERY_MODULE_HEADER, &make_chafa_canvas};

}  // namespace orrery
