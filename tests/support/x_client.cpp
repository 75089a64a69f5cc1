// Kept apart from the tests: Xlib's headers define names (KeyPress) that
// clash with ours.
#include "tests/support/x_client.h"

#include <X11/Xlib.h>

bool display_answers(const std::string& display_name) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}

bool add_key_symbol(const std::string& display_name, const std::string& keysym_name) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;
  const KeySym symbol = XStringToKeysym(keysym_name.c_str());
  int first = 0;
  int last = 0;
  XDisplayKeycodes(display, &first, &last);
  int per_key = 0;
  // The map holds per_key symbols for each code from first on: with first at 8 and 7 symbols a
  // key, those of code 10 start at index 14.
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &per_key);
  bool done = false;
  // Goes from the highest code down to the first key with no symbol at all. An unknown keysym name
  // gives NoSymbol: nothing is changed and the result is false.
  for (int code = last; symbol != NoSymbol && map != nullptr && code >= first && !done; --code) {
    bool empty = true;
    for (int i = 0; i < per_key; ++i) empty = empty && map[(code - first) * per_key + i] == NoSymbol;
    if (!empty) continue;
    // The plain and the shifted place both get the symbol, so Shift makes no difference.
    KeySym symbols[2] = {symbol, symbol};
    XChangeKeyboardMapping(display, code, 2, symbols, 1);
    done = true;
  }
  if (map != nullptr) XFree(map);
  // Waits until the server has handled the change, so the key is in place on return.
  XSync(display, False);
  XCloseDisplay(display);
  return done;
}

bool send_close_request(const std::string& display_name, unsigned long window) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window. True says that
  // it was sent, not that the window closed.
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
  return true;
}
