// The desktop window that shows the picture: scaled by the largest whole
// number that fits, centred on bars of the border colour, copied out through
// the window's own surface one changed region at a time.
#pragma once

#include <SDL_video.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/pixel/screen_picture.h"
#include "platform/backends/window/display_connection.h"
#include "platform/backends/window/x11_copy.h"

namespace orrery {

// The picture's shape in the window: square pixels (640 x 400 at each
// scale), or a monitor's 4:3, where 400 rows fill the height of 480.
enum class PictureAspect { square, four_by_three };

// How the picture lies in a window of this size: each column scale pixels
// wide, the rows height_px in all, row y from row_px(y) to row_px(y + 1).
struct PictureLayout {
  int scale = 1;
  int left_px = 0;
  int top_px = 0;
  int height_px = picture_height_px;
  int row_px(int y) const { return top_px + y * height_px / picture_height_px; }
};
// The largest whole scale across that fits, centred.
PictureLayout layout_for(int window_width_px, int window_height_px, PictureAspect aspect = PictureAspect::square);

class WindowView {
 public:
  // Opens the window (a Failure when it cannot be opened).
  WindowView(const std::string& title, PictureAspect aspect);
  ~WindowView();
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;

  // Copies the damaged regions of the picture to the screen, or all of it
  // when the window was resized or uncovered or the border changed.
  void present(const ScreenPicture& picture, const std::vector<PictureRect>& damage, int border_colour);

  // The whole window is drawn again at the next present.
  void repaint_all() { full_ = true; }
  bool needs_repaint() const { return full_; }

  // Full screen and back. Without a window manager, which full screen needs
  // under X11, the window is moved and sized to cover the screen instead,
  // and put back where it was.
  void toggle_fullscreen();
  // Hidden or minimised: nothing of it can be seen.
  bool out_of_sight() const { return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0; }
  void set_title(const std::string& title);
  std::uint32_t id() const { return SDL_GetWindowID(window_); }
  // Readable when the display has sent events; -1 where that cannot be had.
  int connection_fd() const { return connection_.fd(); }
  // Events read from the display already, which SDL has not taken yet.
  bool display_events_read() const { return connection_.events_read(); }

 private:
  void copy_rect(SDL_Surface* surface, const ScreenPicture& picture, const PictureRect& rect,
                 const PictureLayout& layout) const;

  PictureAspect aspect_ = PictureAspect::square;
  SDL_Window* window_ = nullptr;
  DisplayConnection connection_;
  std::unique_ptr<X11Copy> x11_;  // under X11: small changes sent without a round trip
  SDL_Surface* surface_ = nullptr;  // the surface the colours were mapped for
  int surface_width_px_ = 0;
  int surface_height_px_ = 0;
  std::array<std::uint32_t, 16> mapped_{};
  bool full_ = true;
  int border_colour_ = -1;
  SDL_Rect windowed_{};  // its place and size before full screen
  bool covering_ = false;  // covers the screen in place of full screen
};

}  // namespace orrery
