// What the window asks of the X server itself, beside SDL: whether a window
// manager runs, and its name as the oldest conventions have it. Kept apart
// from the rest: Xlib's headers define names that clash with ours.
#pragma once

#include <SDL_video.h>

#include <string>

namespace orrery {

// Whether a window manager looks after the window's display: one that
// supports the desktop's conventions has said so on the root window. True
// for a display that is not X11's (Wayland always has one).
bool window_manager_running(SDL_Window* window);

// Names the window in WM_NAME as STRING (Latin-1) where the title fits,
// COMPOUND_TEXT where not: SDL gives it in the UTF-8 of the locale, a type
// that tools finding windows by name cannot read. The desktop's own title,
// _NET_WM_NAME in UTF-8, is SDL's. Nothing for a display that is not X11's.
// Called from a UTF-8 locale, in which the X library reads the title.
void set_window_name(SDL_Window* window, const std::string& title);

}  // namespace orrery
