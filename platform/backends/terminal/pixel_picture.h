// The graphics screen as a picture in sixel or kitty graphics: scaled by a
// whole number to fit the window, placed on its cell grid, and sent whole
// each time it changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/types.h"

namespace orrery {

// The terminal window: its size in cells and the size of a cell in pixels.
struct TerminalGeometry {
  int columns = 80;
  int rows = 25;
  int cell_width_px = 10;
  int cell_height_px = 20;
  friend bool operator==(const TerminalGeometry&, const TerminalGeometry&) = default;
};

// Where the picture stands: each frame pixel drawn as scale x scale pixels,
// its top-left corner at the top-left of a cell (0-based).
struct PicturePlacement {
  int scale = 1;
  int left_column = 0;
  int top_row = 0;
  friend bool operator==(const PicturePlacement&, const PicturePlacement&) = default;
};

// The largest scale of a picture: 3200 x 2000 pixels, which fills a 4K
// screen; a larger window shows it in the middle. It bounds the memory a
// picture takes, whatever size a terminal reports.
inline constexpr int max_picture_scale = 10;

// The largest whole scale (at most max_picture_scale) whose picture, with
// the few pixel rows that sixel output may add below it, leaves the
// window's last row free (a picture that reached it would make the
// terminal scroll), centred in the window. Sizes beyond any terminal's
// are taken at their bounds.
PicturePlacement place_picture(const TerminalGeometry& geometry);

// Whether the picture fits the window at scale 1, the last row left free:
// then it can be shown though the window has fewer than 80 x 25 cells
// (xterm's default window has 24 rows).
bool picture_fits(const TerminalGeometry& geometry);

enum class PictureProtocol { sixel, kitty };

class PixelPicture {
 public:
  PixelPicture(PictureProtocol protocol, const TerminalGeometry& geometry);
  PixelPicture(const PixelPicture&) = delete;
  PixelPicture& operator=(const PixelPicture&) = delete;

  // The bytes that bring the terminal from the picture it shows to this
  // frame's: nothing when no pixel changed. Either way the whole picture
  // goes, every pixel set: sixel scaled here, kitty as a PNG of 320 x 200
  // for the terminal to scale, in place of the one shown.
  std::string update(const Frame& frame);

  // What removes the picture from the terminal (kitty's images outlive a
  // cleared screen); the next update sends all of it.
  std::string remove();

  // The window changed size, or its screen was cleared: the next update
  // sends all of the picture, placed for this geometry.
  void set_geometry(const TerminalGeometry& geometry);

  const PicturePlacement& placement() const { return placement_; }

 private:
  std::string kitty_image(const Frame& frame) const;

  PictureProtocol protocol_;
  TerminalGeometry geometry_;
  PicturePlacement placement_;
  std::vector<std::uint8_t> shown_;  // the frame pixels on the terminal; empty when none
};

}  // namespace orrery
