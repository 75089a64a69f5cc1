// What the window asks of the X server itself, beside SDL: whether a window
// manager runs. Kept apart from the rest: Xlib's headers define names that
// clash with ours.
#pragma once

#include <SDL_video.h>

namespace orrery {

// Whether a window manager looks after the window's display: one that
// supports the desktop's conventions has said so on the root window. True
// for a display that is not X11's (Wayland always has one).
bool window_manager_running(SDL_Window* window);

}  // namespace orrery
