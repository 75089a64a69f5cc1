// What the window tests ask of an X server directly: whether it answers, and
// what a window manager sends when a window's close button is pressed (the
// test server has no window manager).
#pragma once

#include <string>

// Whether a client can connect to the display now.
bool display_answers(const std::string& display_name);

// Puts the key symbol (an X keysym name: "eacute") on a key of the server's
// keyboard that has none, so that xdotool can press it on a key of its own
// instead of remapping one for the moment of the press, which a busy client
// may read after the mapping is gone. False when it cannot.
bool add_key_symbol(const std::string& display_name, const std::string& keysym_name);

// WM_DELETE_WINDOW to the window on the display; false when the display
// cannot be opened.
bool send_close_request(const std::string& display_name, unsigned long window);
