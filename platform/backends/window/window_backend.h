// The interactive back end for a desktop window, through SDL2.
#pragma once

#include <memory>

#include "platform/backend.h"
#include "platform/base/loadable_module.h"

namespace orrery {

// Whether a desktop window can be asked for: a display is named in the
// environment (DISPLAY or WAYLAND_DISPLAY). Asked before the window's
// module is loaded.
bool window_display_named();

std::unique_ptr<Backend> make_window_backend(const Settings& settings);

// SDL2, X11 and libpng are a module of their own, loaded when a run first
// chooses the window.
struct WindowModule : ModuleHeader {
  std::unique_ptr<Backend> (*make_backend)(const Settings& settings);
};

inline constexpr const char* window_module_file = "orrery-window.so";

extern "C" [[gnu::weak]] const WindowModule orrery_window_module;

}  // namespace orrery
