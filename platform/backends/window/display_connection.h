// The descriptor of the window's connection to its display, which becomes
// readable when the display sends events (a key, the close button), so that
// a wait that is not SDL's can wake for them too.
#pragma once

#include <SDL_video.h>

namespace orrery {

// The X server's connection of the window; -1 on another display (Wayland),
// where only signals wake such a wait.
int display_connection_fd(SDL_Window* window);

}  // namespace orrery
