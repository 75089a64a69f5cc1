// The surface's pixels go out with XPutImage, which copies them into the
// request, so the surface may change again at once; XFlush sends the
// request without waiting for any answer.
#include "platform/backends/window/x11_copy.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace orrery {

struct X11Copy::Connection {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
};

std::unique_ptr<X11Copy> X11Copy::for_window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) return nullptr;
  auto connection = std::make_unique<Connection>();
  connection->display = info.info.x11.display;
  connection->window = info.info.x11.window;
  connection->visual = attributes.visual;
  connection->depth = attributes.depth;
  connection->gc = XCreateGC(connection->display, connection->window, 0, nullptr);
  if (connection->gc == nullptr) return nullptr;
  return std::unique_ptr<X11Copy>(new X11Copy(std::move(connection)));
}

X11Copy::X11Copy(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

X11Copy::~X11Copy() { XFreeGC(connection_->display, connection_->gc); }

bool X11Copy::copy(const SDL_Surface& surface, const SDL_Rect* rects, int count) {
  // An image that borrows the surface's pixels: its data is taken back
  // before it is destroyed.
  XImage* image = XCreateImage(connection_->display, connection_->visual, static_cast<unsigned>(connection_->depth),
                               ZPixmap, 0, static_cast<char*>(surface.pixels), static_cast<unsigned>(surface.w),
                               static_cast<unsigned>(surface.h), 32, surface.pitch);
  if (image == nullptr) return false;
  image->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
  if (image->bits_per_pixel != surface.format->BitsPerPixel) {
    image->data = nullptr;
    XDestroyImage(image);
    return false;
  }
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& rect = rects[i];
    XPutImage(connection_->display, connection_->window, connection_->gc, image, rect.x, rect.y, rect.x, rect.y,
              static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
  }
  image->data = nullptr;
  XDestroyImage(image);
  XFlush(connection_->display);
  return true;
}

}  // namespace orrery
