// Copies changed regions of the window's surface to an X11 window without
// waiting for the server: SDL's own update ends each copy with a round trip
// (XSync), which wakes the program a second time at every blink of the
// cursor. Kept apart from the rest: Xlib's headers define names that clash
// with ours.
#pragma once

#include <SDL_rect.h>
#include <SDL_surface.h>
#include <SDL_video.h>

#include <memory>

namespace orrery {

class X11Copy {
 public:
  // For a window of SDL's X11 driver; nothing for any other (Wayland), which
  // keeps SDL's own update.
  static std::unique_ptr<X11Copy> for_window(SDL_Window* window);
  ~X11Copy();
  X11Copy(const X11Copy&) = delete;
  X11Copy& operator=(const X11Copy&) = delete;

  // The rectangles of the surface, which is the window's, to the window;
  // sent at once, not waited for. False, with nothing sent, when the
  // surface's pixels are not laid out as the window's visual takes them.
  bool copy(const SDL_Surface& surface, const SDL_Rect* rects, int count);

 private:
  struct Connection;
  explicit X11Copy(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> connection_;
};

}  // namespace orrery
