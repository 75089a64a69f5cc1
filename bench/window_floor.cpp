// The floor of a window whose cursor blinks: Xlib alone, a window with one
// cell's cursor rows at scale 2 (16 x 8 pixels) that turn on and off at the
// cursor's rate, every 8 frames of 60 Hz, each turn one XPutImage and a
// flush, the waits in poll(2) on the display's connection. bench/window
// measures the window back end's blinking against it: less than this, a
// blink shown through an X server cannot cost.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int window_width_px = 1344;
constexpr int window_height_px = 864;
constexpr int cursor_width_px = 16;
constexpr int cursor_height_px = 8;
constexpr double turn_ms = 8 * 1000.0 / 60;

double now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, window_width_px,
                                            window_height_px, 0, 0, BlackPixel(display, screen));
  // The benchmark finds the window by the process's id.
  const auto pid = static_cast<long>(getpid());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  GC gc = XCreateGC(display, window, 0, nullptr);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(cursor_width_px * cursor_height_px));
  XImage* image = XCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
                               ZPixmap, 0, reinterpret_cast<char*>(pixels.data()), cursor_width_px, cursor_height_px, 32,
                               cursor_width_px * 4);
  if (image == nullptr) return 1;
  bool on = false;
  double next_ms = now_ms();
  for (;;) {
    const double left_ms = next_ms - now_ms();
    if (left_ms > 0) {
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(std::ceil(left_ms))) > 0) {
        while (XPending(display) > 0) {
          XEvent event;
          XNextEvent(display, &event);
        }
      }
      continue;
    }
    on = !on;
    for (std::uint32_t& pixel : pixels) pixel = on ? 0xAAAAAAU : 0;
    XPutImage(display, window, gc, image, 0, 0, 100, 100, cursor_width_px, cursor_height_px);
    XFlush(display);
    next_ms += turn_ms;
  }
}
