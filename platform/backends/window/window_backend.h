// The interactive back end for a desktop window, through SDL2.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace orrery {

// Whether a desktop window can be asked for: a display is named in the
// environment (DISPLAY or WAYLAND_DISPLAY).
bool window_display_named();

std::unique_ptr<Backend> make_window_backend(const Settings& settings);

}  // namespace orrery
