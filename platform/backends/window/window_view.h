// The desktop window that shows the picture: scaled by the largest whole
// number that fits, centred on bars of the border colour, copied out through
// the window's own surface one changed region at a time.
#pragma once

#include <SDL_video.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backends/adapter/screen_picture.h"

namespace orrery {

// How the picture lies in a window of this size.
struct PictureLayout {
  int scale = 1;
  int left_px = 0;
  int top_px = 0;
};
PictureLayout layout_for(int window_width_px, int window_height_px);

class WindowView {
 public:
  // Opens the window (a Failure when it cannot be opened).
  explicit WindowView(const std::string& title);
  ~WindowView();
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;

  // Copies the damaged regions of the picture to the screen, or all of it
  // when the window was resized or uncovered or the border changed.
  void present(const ScreenPicture& picture, const std::vector<PictureRect>& damage, int border_colour);

  // The whole window is drawn again at the next present.
  void repaint_all() { full_ = true; }
  bool needs_repaint() const { return full_; }

  void toggle_fullscreen();
  void set_title(const std::string& title);
  std::uint32_t id() const { return SDL_GetWindowID(window_); }
  // Readable when the display has sent events; -1 where that cannot be had.
  int connection_fd() const;

 private:
  void copy_rect(SDL_Surface* surface, const ScreenPicture& picture, const PictureRect& rect,
                 const PictureLayout& layout) const;

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the surface the colours were mapped for
  int surface_width_px_ = 0;
  int surface_height_px_ = 0;
  std::array<std::uint32_t, 16> mapped_{};
  bool full_ = true;
  int border_colour_ = -1;
};

}  // namespace orrery
