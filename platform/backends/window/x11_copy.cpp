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
  // An image that borrows the surface's pixels, made again only when they
  // move or change shape (a resize); its data is taken back before it goes.
  XImage* image = nullptr;
  void* image_pixels = nullptr;
  int image_width = 0;
  int image_height = 0;

  void drop_image() {
    if (image == nullptr) return;
    image->data = nullptr;
    XDestroyImage(image);
    image = nullptr;
  }
  // The image for the surface; nothing when its pixels are not laid out as
  // the window's visual takes them.
  XImage* image_of(const SDL_Surface& surface);
};

XImage* X11Copy::Connection::image_of(const SDL_Surface& surface) {
  if (image != nullptr && image_pixels == surface.pixels && image_width == surface.w && image_height == surface.h &&
      image->bytes_per_line == surface.pitch) {
    return image;
  }
  drop_image();
  image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, static_cast<char*>(surface.pixels),
                       static_cast<unsigned>(surface.w), static_cast<unsigned>(surface.h), 32, surface.pitch);
  if (image == nullptr) return nullptr;
  image->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
  if (image->bits_per_pixel != surface.format->BitsPerPixel) {
    drop_image();
    return nullptr;
  }
  image_pixels = surface.pixels;
  image_width = surface.w;
  image_height = surface.h;
  return image;
}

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

X11Copy::~X11Copy() {
  connection_->drop_image();
  XFreeGC(connection_->display, connection_->gc);
}

bool X11Copy::copy(const SDL_Surface& surface, const SDL_Rect* rects, int count) {
  XImage* image = connection_->image_of(surface);
  if (image == nullptr) return false;
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& rect = rects[i];
    XPutImage(connection_->display, connection_->window, connection_->gc, image, rect.x, rect.y, rect.x, rect.y,
              static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
  }
  XFlush(connection_->display);
  return true;
}

}  // namespace orrery
