// A window manager that follows the desktop's conventions names a window of
// its own in the root window's _NET_SUPPORTING_WM_CHECK.
#include "platform/backends/window/x11_desktop.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace orrery {

bool window_manager_running(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // With True the server only looks the name up and does not create it. None means that no client
  // has ever used the name there, so no manager can have set the property.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data);
  // A root window without the property still gives Success, but with type None and a count of 0,
  // so the status alone proves nothing.
  const bool named = status == Success && type == XA_WINDOW && format == 32 && count == 1;
  if (data != nullptr) XFree(data);
  return named;
}

void set_window_name(SDL_Window* window, const std::string& title) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  char* list[] = {const_cast<char*>(title.c_str())};
  XTextProperty name{};
  // Only negative results are errors. A positive one counts characters that could not be
  // converted, and the name is then set all the same.
  if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &name) < Success) return;
  XSetWMName(display, info.info.x11.window, &name);
  XFree(name.value);
  // Xlib buffers requests, so the name is sent now and not with some later call.
  XFlush(display);
}

}  // namespace orrery
