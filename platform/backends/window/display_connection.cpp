// Kept apart from the back end: Xlib's headers, which SDL_syswm.h brings in,
// define names (KeyPress) that clash with ours.
#include "platform/backends/window/display_connection.h"

#include <SDL_syswm.h>

namespace orrery {

DisplayConnection::DisplayConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    display_ = info.info.x11.display;
    fd_ = ConnectionNumber(display_);
  }
#else
  (void)window;
#endif
}

bool DisplayConnection::events_read() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (display_ == nullptr) return false;
  // The flush also moves every event the connection has read into Xlib's
  // queue, where its length shows them.
  XFlush(display_);
  return XEventsQueued(display_, QueuedAlready) > 0;
#else
  return false;
#endif
}

}  // namespace orrery
