// The picture goes out through SDL's window surface rather than a renderer:
// a blink then sends the few pixels of one cell to the display server, not
// a whole frame, and a whole-number scale is a plain copy, never blurred.
#include "platform/backends/window/window_view.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cstring>

#include "platform/base/adapter_colours.h"
#include "platform/backends/window/window_icon.h"
#include "platform/backends/window/x11_desktop.h"
#include "platform/base/failure.h"

namespace orrery {
namespace {

// A bar of the border colour around the screen when the window opens, as
// a monitor shows it round the picture.
constexpr int opening_border_px = 16;
// Changes up to this many window pixels (a blinking cursor or cell, a few
// keys typed) go to an X server without a round trip; larger ones through
// SDL's shared memory, which is faster for them.
constexpr int direct_copy_px = 256 * 256;
// The window opens at the largest scale that leaves this share of the
// desktop free.
constexpr double desktop_share = 0.9;

// The picture's height in window pixels at a scale.
int picture_height_at(int scale, PictureAspect aspect) {
  return aspect == PictureAspect::square ? picture_height_px * scale : picture_width_px * scale * 3 / 4;
}

int opening_scale(PictureAspect aspect) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  int scale = 1;
  while ((scale + 1) * (picture_width_px + 2 * opening_border_px) <= usable.w * desktop_share &&
         picture_height_at(scale + 1, aspect) + 2 * (scale + 1) * opening_border_px <= usable.h * desktop_share) {
    ++scale;
  }
  return scale;
}

}  // namespace

PictureLayout layout_for(int window_width_px, int window_height_px, PictureAspect aspect) {
  PictureLayout layout;
  layout.scale = std::max(1, window_width_px / picture_width_px);
  while (layout.scale > 1 && picture_height_at(layout.scale, aspect) > window_height_px) --layout.scale;
  layout.height_px = picture_height_at(layout.scale, aspect);
  layout.left_px = (window_width_px - picture_width_px * layout.scale) / 2;
  layout.top_px = (window_height_px - layout.height_px) / 2;
  return layout;
}

WindowView::WindowView(const std::string& title, PictureAspect aspect) : aspect_(aspect) {
  const int scale = opening_scale(aspect);
  window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             scale * (picture_width_px + 2 * opening_border_px),
                             picture_height_at(scale, aspect) + scale * 2 * opening_border_px, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) throw Failure(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_, picture_width_px, picture_height_at(1, aspect));
  set_title(title);
  connection_ = DisplayConnection(window_);
  x11_ = X11Copy::for_window(window_);
  // SDL copies the pixels; the surface only lends them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(window_icon_rgba.data()),
                                                         window_icon_px, window_icon_px, 32, window_icon_px * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (icon != nullptr) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
}

WindowView::~WindowView() {
  x11_.reset();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void WindowView::toggle_fullscreen() {
  full_ = true;
  const bool full = covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  }
  if (covering_) {
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    covering_ = false;
    return;
  }
  SDL_Rect screen{};
  if (!full && !window_manager_running(window_) &&
      SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) == 0) {
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_SetWindowSize(window_, screen.w, screen.h);
    covering_ = true;
    return;
  }
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // SDL may take the window for the screen's size after full screen (it
  // does so where nothing answered for full screen): it gets its own back.
  if (full && windowed_.w > 0) SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
}

void WindowView::set_title(const std::string& title) {
  // The X library hands the desktop a title in UTF-8 only from a UTF-8
  // locale; the program's own stays as it is for everything else (SDL's
  // keyboard reads differently in another).
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  std::setlocale(LC_CTYPE, "C.UTF-8");
  SDL_SetWindowTitle(window_, title.c_str());
  set_window_name(window_, title);
  std::setlocale(LC_CTYPE, saved.c_str());
}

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

  const PictureLayout layout = layout_for(surface->w, surface->h, aspect_);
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
    const int top = layout.row_px(rect.y);
    SDL_Rect out{layout.left_px + rect.x * layout.scale, top, rect.width * layout.scale,
                 layout.row_px(rect.y + rect.height) - top};
    SDL_Rect whole{0, 0, surface->w, surface->h};
    SDL_Rect visible{};
    if (SDL_IntersectRect(&out, &whole, &visible) == SDL_TRUE) rects.push_back(visible);
  }
  if (rects.empty()) return;
  int area_px = 0;
  for (const SDL_Rect& rect : rects) area_px += rect.w * rect.h;
  const int count = static_cast<int>(rects.size());
  if (area_px <= direct_copy_px && x11_ && x11_->copy(*surface, rects.data(), count)) return;
  SDL_UpdateWindowSurfaceRects(window_, rects.data(), count);
}

void WindowView::copy_rect(SDL_Surface* surface, const ScreenPicture& picture, const PictureRect& rect,
                           const PictureLayout& layout) const {
  const int scale = layout.scale;
  const int bytes_per_pixel = surface->format->BytesPerPixel;
  // The window's columns of the rectangle that lie on the surface.
  const int out_left = std::max(0, layout.left_px + rect.x * scale);
  const int out_right = std::min(surface->w, layout.left_px + (rect.x + rect.width) * scale);
  if (out_left >= out_right) return;
  const auto row_bytes = static_cast<std::size_t>((out_right - out_left) * bytes_per_pixel);
  const auto row_at = [surface, out_left, bytes_per_pixel](int out_y) {
    return static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(out_y) * surface->pitch +
           static_cast<std::ptrdiff_t>(out_left) * bytes_per_pixel;
  };
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const int out_top = std::max(0, layout.row_px(y));
    const int out_bottom = std::min(surface->h, layout.row_px(y + 1));
    if (out_top >= out_bottom) continue;
    std::uint8_t* const first = row_at(out_top);
    std::uint8_t* at = first;
    for (int out_x = out_left; out_x < out_right; ++out_x) {
      const std::uint32_t pixel = mapped_[picture.at((out_x - layout.left_px) / scale, y) & 15U];
      // The low bytes of the mapped value, in the machine's order: how SDL
      // packs pixels of every depth (four bytes, the usual, in one store).
      if (bytes_per_pixel == 4) {
        std::memcpy(at, &pixel, 4);
      } else {
        std::memcpy(at, &pixel, static_cast<std::size_t>(bytes_per_pixel));
      }
      at += bytes_per_pixel;
    }
    // The picture's row covers more rows of the window when scaled: copies.
    for (int out_y = out_top + 1; out_y < out_bottom; ++out_y) std::memcpy(row_at(out_y), first, row_bytes);
  }
}

}  // namespace orrery
