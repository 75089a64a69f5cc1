// The notice shown in place of the screen while the window is too small for
// it: what it says and how it wraps to a narrow window.
#pragma once

#include <string>
#include <vector>

namespace orrery {

inline constexpr const char* small_window_notice = "Please make this window at least 80 x 25";
inline constexpr const char* small_window_quit_hint = "Ctrl-C quits.";

// The notice's lines for a window of this size: the request and the hint,
// a blank line between them when there is room, each wrapped at blanks to
// the width ("80 x 25" is never split). A word longer than the width is
// cut only below 20 columns; rows the window lacks are left out.
std::vector<std::string> notice_lines(int columns, int rows);

}  // namespace orrery
