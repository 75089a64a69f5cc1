// What a window manager sends when a window's close button is pressed, for
// tests on an X server that has no window manager.
#pragma once

#include <string>

// WM_DELETE_WINDOW to the window on the display; false when the display
// cannot be opened.
bool send_close_request(const std::string& display_name, unsigned long window);
