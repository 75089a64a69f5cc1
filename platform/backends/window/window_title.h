// What the desktop calls the window: the magazine's name and the program's
// own title, as the reader knows it from the program's screens.
#pragma once

#include <string>
#include <string_view>

namespace orrery {

// The application's one name for the desktop (WM_CLASS, the desktop entry's
// StartupWMClass): every program's window is the same application's.
inline constexpr const char* window_class = "orrery";

// "Orrery – Ledgerwise" for balancer, "Orrery" for the menu; a program that
// is not of the disk keeps its own name.
std::string window_title(std::string_view program);

// The title with a notice after it, for a moment.
std::string window_title(std::string_view program, std::string_view notice);

}  // namespace orrery
