// The picture goes out through SDL's window surface rather than a renderer:
// a blink then sends the few pixels of one cell to the display server, not
// a whole frame, and a whole-number scale is a plain copy, never blurred.
#include "platform/backends/window/window_view.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/adapter_colours.h"
#include "platform/backends/window/display_connection.h"
#include "platform/failure.h"

namespace orrery {
namespace {

// A bar of the border colour around the screen when the window opens, as
// a monitor shows it round the picture.
constexpr int opening_border_px = 16;
// The window opens at the largest scale that leaves this share of the
// desktop free.
constexpr double desktop_share = 0.9;

int opening_scale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  int scale = 1;
  while ((scale + 1) * (picture_width_px + 2 * opening_border_px) <= usable.w * desktop_share &&
         (scale + 1) * (picture_height_px + 2 * opening_border_px) <= usable.h * desktop_share) {
    ++scale;
  }
  return scale;
}

}  // namespace

PictureLayout layout_for(int window_width_px, int window_height_px) {
  PictureLayout layout;
  layout.scale = std::max(1, std::min(window_width_px / picture_width_px, window_height_px / picture_height_px));
  layout.left_px = (window_width_px - picture_width_px * layout.scale) / 2;
  layout.top_px = (window_height_px - picture_height_px * layout.scale) / 2;
  return layout;
}

WindowView::WindowView(const std::string& title) {
  const int scale = opening_scale();
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             scale * (picture_width_px + 2 * opening_border_px),
                             scale * (picture_height_px + 2 * opening_border_px), SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) throw Failure(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_, picture_width_px, picture_height_px);
}

int WindowView::connection_fd() const { return display_connection_fd(window_); }

WindowView::~WindowView() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void WindowView::toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  full_ = true;
}

void WindowView::set_title(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void WindowView::present(const ScreenPicture& picture, const std::vector<PictureRect>& damage, int border_colour) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;  // the window is being resized: the next present draws it all
  if (surface != surface_ || surface->w != surface_width_px_ || surface->h != surface_height_px_) {
    surface_ = surface;
    surface_width_px_ = surface->w;
    surface_height_px_ = surface->h;
    for (std::size_t i = 0; i < mapped_.size(); ++i) {
      const RgbColour& colour = adapter_colours.at(i);
      mapped_.at(i) = SDL_MapRGB(surface->format, colour.red, colour.green, colour.blue);
    }
    full_ = true;
  }
  border_colour &= 15;
  if (border_colour != border_colour_) full_ = true;
  if (!full_ && damage.empty()) return;

  const PictureLayout layout = layout_for(surface->w, surface->h);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (full_) {
    border_colour_ = border_colour;
    SDL_FillRect(surface, nullptr, mapped_.at(static_cast<std::size_t>(border_colour)));
    copy_rect(surface, picture, PictureRect{0, 0, picture_width_px, picture_height_px}, layout);
  } else {
    for (const PictureRect& rect : damage) copy_rect(surface, picture, rect, layout);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);

  if (full_) {
    SDL_UpdateWindowSurface(window_);
    full_ = false;
    return;
  }
  std::vector<SDL_Rect> rects;
  rects.reserve(damage.size());
  for (const PictureRect& rect : damage) {
    SDL_Rect out{layout.left_px + rect.x * layout.scale, layout.top_px + rect.y * layout.scale, rect.width * layout.scale,
                 rect.height * layout.scale};
    SDL_Rect whole{0, 0, surface->w, surface->h};
    SDL_Rect visible{};
    if (SDL_IntersectRect(&out, &whole, &visible) == SDL_TRUE) rects.push_back(visible);
  }
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void WindowView::copy_rect(SDL_Surface* surface, const ScreenPicture& picture, const PictureRect& rect,
                           const PictureLayout& layout) const {
  const int scale = layout.scale;
  const int bytes_per_pixel = surface->format->BytesPerPixel;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const int out_top = layout.top_px + y * scale;
    for (int dy = 0; dy < scale; ++dy) {
      const int out_y = out_top + dy;
      if (out_y < 0 || out_y >= surface->h) continue;
      auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(out_y) * surface->pitch;
      for (int x = rect.x; x < rect.x + rect.width; ++x) {
        const std::uint32_t pixel = mapped_.at(picture.at(x, y));
        const int out_left = layout.left_px + x * scale;
        for (int dx = 0; dx < scale; ++dx) {
          const int out_x = out_left + dx;
          if (out_x < 0 || out_x >= surface->w) continue;
          std::uint8_t* at = row + static_cast<std::ptrdiff_t>(out_x) * bytes_per_pixel;
          // The low bytes of the mapped value, in the machine's order: how
          // SDL packs pixels of every depth.
          std::memcpy(at, &pixel, static_cast<std::size_t>(bytes_per_pixel));
        }
      }
    }
  }
}

}  // namespace orrery
