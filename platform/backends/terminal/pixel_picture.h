// The graphics screen as a picture in sixel or kitty graphics, encoded by
// chafa: scaled by a whole number to fit the window, placed on its cell
// grid, and after the first frame only the cells whose pixels changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

struct ChafaTermInfo;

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

// The largest whole scale whose picture, with the few pixel rows that sixel
// output may add below it, leaves the window's last row free (a picture
// that reached it would make the terminal scroll), centred in the window.
PicturePlacement place_picture(const TerminalGeometry& geometry);

enum class PictureProtocol { sixel, kitty };

class PixelPicture {
 public:
  // term_info must hold the protocol's sequences; the picture keeps a
  // reference to it.
  PixelPicture(PictureProtocol protocol, ChafaTermInfo* term_info, const TerminalGeometry& geometry);
  ~PixelPicture();
  PixelPicture(const PixelPicture&) = delete;
  PixelPicture& operator=(const PixelPicture&) = delete;

  // The bytes that bring the terminal from the picture it shows to this
  // frame's: nothing when no pixel changed. Sixel sends the cells that
  // changed; kitty replaces the whole picture.
  std::string update(const Frame& frame);

  // What removes the picture from the terminal (kitty's images outlive a
  // cleared screen); the next update sends all of it.
  std::string remove();

  // The window changed size, or its screen was cleared: the next update
  // sends all of the picture, placed for this geometry.
  void set_geometry(const TerminalGeometry& geometry);

  const PicturePlacement& placement() const { return placement_; }

 private:
  std::string encode(const Frame& frame, int left_px, int top_px, int width_px, int height_px) const;

  PictureProtocol protocol_;
  ChafaTermInfo* term_info_;
  TerminalGeometry geometry_;
  PicturePlacement placement_;
  std::vector<std::uint8_t> shown_;  // the frame pixels on the terminal; empty when none
};

}  // namespace orrery
