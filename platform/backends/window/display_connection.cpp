// Kept apart from the back end: Xlib's headers, which SDL_syswm.h brings in,
// define names (KeyPress) that clash with ours.
#include "platform/backends/window/display_connection.h"

#include <SDL_syswm.h>

namespace orrery {

int display_connection_fd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
  return -1;
}

}  // namespace orrery
