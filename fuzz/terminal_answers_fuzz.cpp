// Fuzzes the reading of what a terminal answers to the graphics queries
// (cell size, device attributes, the kitty reply, keys typed among them),
// cut into reads at the places the input's first byte picks, and the
// picture's placement for the window that follows: cell sizes are believed
// only within bounds, and the picture, at a bounded scale, stands inside
// the window whenever it fits.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/backends/terminal/graphics_answers.h"
#include "platform/backends/terminal/pixel_picture.h"

namespace {

int take16(std::string_view& bytes) {
  if (bytes.size() < 2) return 0;
  const int value = static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]);
  bytes.remove_prefix(2);
  return value;
}

void check_placement(const orrery::TerminalGeometry& g) {
  const orrery::PicturePlacement placement = orrery::place_picture(g);
  if (placement.scale < 1 || placement.scale > orrery::max_picture_scale) std::abort();
  if (placement.left_column < 0 || placement.top_row < 0) std::abort();
  if (!orrery::picture_fits(g) || g.cell_width_px <= 0 || g.cell_height_px <= 0) return;
  const long right_px = static_cast<long>(placement.left_column) * g.cell_width_px + 320L * placement.scale;
  const long bottom_px = static_cast<long>(placement.top_row) * g.cell_height_px + 200L * placement.scale;
  if (right_px > static_cast<long>(g.columns) * g.cell_width_px) std::abort();
  if (bottom_px > static_cast<long>(g.rows - 1) * g.cell_height_px) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t piece = 1 + static_cast<unsigned char>(bytes[0]) % 32;
  bytes.remove_prefix(1);
  // The window as TIOCGWINSZ gives it: cells and pixels, unsigned shorts.
  const int columns = take16(bytes);
  const int rows = take16(bytes);
  const int window_w = take16(bytes);
  const int window_h = take16(bytes);

  orrery::TerminalAnswers answers;
  std::string pending;
  std::string keys;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    pending.append(bytes.substr(at, piece));
    orrery::take_answers(pending, answers, keys);
  }
  if ((answers.cell_width_px != 0 || answers.cell_height_px != 0) &&
      !orrery::believable_cell_size(answers.cell_width_px, answers.cell_height_px)) {
    std::abort();
  }
  if (keys.size() + pending.size() > bytes.size()) std::abort();
  (void)orrery::choose_graphics_way(orrery::Graphics::automatic, answers);

  const orrery::TerminalGeometry g = orrery::terminal_geometry(columns, rows, window_w, window_h, answers);
  if (!orrery::believable_cell_size(g.cell_width_px, g.cell_height_px)) std::abort();
  check_placement(g);
  // The placement takes any geometry, those no terminal reports too.
  const auto huge = [](int value) { return static_cast<int>(std::min<long>(value * 40000L, INT_MAX)); };
  check_placement({huge(columns), huge(rows), huge(window_w), huge(window_h)});
  check_placement({-columns, -rows, -window_w, -window_h});
  return 0;
}
