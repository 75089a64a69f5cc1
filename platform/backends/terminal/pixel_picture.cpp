// Sixel and kitty pictures of the graphics screen. chafa resamples whatever
// it is given to its canvas's size in pixels, so the frame is scaled here by
// a whole number and handed over at exactly that size: then every pixel and
// the four colours come out as they are.
#include "platform/backends/terminal/pixel_picture.h"

#include <chafa.h>

#include <algorithm>
#include <cstdio>

#include "platform/backends/terminal/graphics_colours.h"

namespace orrery {
namespace {

// Sixel output goes down in bands of six pixel rows; chafa cuts a picture's
// height down to a whole band, so heights are rounded up to one here.
constexpr int sixel_band_px = 6;

int round_up(int value, int step) { return (value + step - 1) / step * step; }
int ceil_div(int value, int step) { return (value + step - 1) / step; }

// The rows of cells a picture of this scale takes, with the rows that a
// partial sixel update may add below the picture's last band.
int picture_rows(int scale, int cell_height_px) {
  return ceil_div(round_up(graphics_height_px * scale, sixel_band_px) + sixel_band_px, cell_height_px);
}

std::string cursor_to(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// Deletes every kitty image and its data.
constexpr const char* kitty_delete_all = "\x1b_Ga=d,d=A\x1b\\";

int percent_to_byte(int percent) { return (std::clamp(percent, 0, 100) * 255 + 50) / 100; }
int byte_to_percent(int value) { return (value * 100 + 127) / 255; }

// chafa builds the palette of a sixel picture from a sample of its pixels,
// and on a screen that is mostly black it merges cyan, magenta and white
// into one grey. With its fixed sixteen colours instead every pixel keeps
// its own colour register; this sets those registers to the four colours
// exactly (as exactly as sixel's percentages allow).
void set_colour_registers(std::string& sixel) {
  std::size_t at = 0;
  while ((at = sixel.find('#', at)) != std::string::npos) {
    int reg = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
    int length = 0;
    if (std::sscanf(sixel.c_str() + at, "#%d;2;%d;%d;%d%n", &reg, &red, &green, &blue, &length) != 4) {
      ++at;
      continue;
    }
    int best = 0;
    long best_distance = -1;
    for (int colour = 0; colour < 4; ++colour) {
      const Rgb& rgb = graphics_rgb(colour);
      const long dr = percent_to_byte(red) - rgb.red;
      const long dg = percent_to_byte(green) - rgb.green;
      const long db = percent_to_byte(blue) - rgb.blue;
      const long distance = dr * dr + dg * dg + db * db;
      if (best_distance < 0 || distance < best_distance) {
        best = colour;
        best_distance = distance;
      }
    }
    const Rgb& exact = graphics_rgb(best);
    const std::string definition = "#" + std::to_string(reg) + ";2;" + std::to_string(byte_to_percent(exact.red)) +
                                   ";" + std::to_string(byte_to_percent(exact.green)) + ";" +
                                   std::to_string(byte_to_percent(exact.blue));
    sixel.replace(at, static_cast<std::size_t>(length), definition);
    at += definition.size();
  }
}

}  // namespace

PicturePlacement place_picture(const TerminalGeometry& g) {
  const int cell_w = std::max(g.cell_width_px, 1);
  const int cell_h = std::max(g.cell_height_px, 1);
  const int width_px = g.columns * cell_w;
  PicturePlacement placement;
  for (int scale = 1;; ++scale) {
    if (graphics_width_px * (scale + 1) > width_px || picture_rows(scale + 1, cell_h) > g.rows - 1) {
      placement.scale = scale;
      break;
    }
  }
  const int picture_w = graphics_width_px * placement.scale;
  const int picture_h = graphics_height_px * placement.scale;
  placement.left_column = std::max(0, (width_px - picture_w) / 2 / cell_w);
  const int free_rows = g.rows - 1 - picture_rows(placement.scale, cell_h);
  placement.top_row = std::clamp(((g.rows - 1) * cell_h - picture_h) / 2 / cell_h, 0, std::max(free_rows, 0));
  return placement;
}

PixelPicture::PixelPicture(PictureProtocol protocol, ChafaTermInfo* term_info, const TerminalGeometry& geometry)
    : protocol_(protocol), term_info_(term_info) {
  chafa_term_info_ref(term_info_);
  set_geometry(geometry);
}

PixelPicture::~PixelPicture() { chafa_term_info_unref(term_info_); }

void PixelPicture::set_geometry(const TerminalGeometry& geometry) {
  geometry_ = geometry;
  geometry_.cell_width_px = std::max(geometry_.cell_width_px, 1);
  geometry_.cell_height_px = std::max(geometry_.cell_height_px, 1);
  placement_ = place_picture(geometry_);
  shown_.clear();
}

std::string PixelPicture::remove() {
  const bool any = !shown_.empty();
  shown_.clear();
  return any && protocol_ == PictureProtocol::kitty ? kitty_delete_all : "";
}

std::string PixelPicture::update(const Frame& frame) {
  const std::size_t size = static_cast<std::size_t>(graphics_width_px) * graphics_height_px;
  if (frame.pixels.size() != size) return {};
  // The box of frame pixels that differ from those shown: [x0, x1) x [y0, y1).
  int x0 = 0;
  int y0 = 0;
  int x1 = graphics_width_px;
  int y1 = graphics_height_px;
  if (!shown_.empty()) {
    x0 = graphics_width_px;
    y0 = graphics_height_px;
    x1 = 0;
    y1 = 0;
    for (int y = 0; y < graphics_height_px; ++y) {
      const auto row = static_cast<std::size_t>(y * graphics_width_px);
      for (int x = 0; x < graphics_width_px; ++x) {
        if (frame.pixels[row + static_cast<std::size_t>(x)] == shown_[row + static_cast<std::size_t>(x)]) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y + 1);
      }
    }
    if (x1 == 0) return {};
  }
  std::string out;
  const int scale = placement_.scale;
  const int cell_w = geometry_.cell_width_px;
  const int cell_h = geometry_.cell_height_px;
  const int picture_w = graphics_width_px * scale;
  const int picture_h = graphics_height_px * scale;
  if (protocol_ == PictureProtocol::kitty) {
    // Kitty's images pile up where they are placed: the old one goes first.
    if (!shown_.empty()) out += kitty_delete_all;
    out += cursor_to(placement_.top_row, placement_.left_column);
    out += encode(frame, 0, 0, round_up(picture_w, cell_w), round_up(picture_h, cell_h));
  } else {
    // The changed box on the cell grid, as the picture is placed by cells.
    const int left = x0 * scale / cell_w * cell_w;
    const int right = std::min(round_up(x1 * scale, cell_w), picture_w);
    const int top = y0 * scale / cell_h * cell_h;
    const int bottom = std::min(round_up(y1 * scale, cell_h), picture_h);
    out += cursor_to(placement_.top_row + top / cell_h, placement_.left_column + left / cell_w);
    out += encode(frame, left, top, right - left, round_up(bottom - top, sixel_band_px));
  }
  shown_ = frame.pixels;
  return out;
}

// The picture's pixels [left, left + width) x [top, top + height), in scaled
// pixels; black below and right of the frame.
std::string PixelPicture::encode(const Frame& frame, int left_px, int top_px, int width_px, int height_px) const {
  const int scale = placement_.scale;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px) * 4);
  std::size_t at = 0;
  for (int y = top_px; y < top_px + height_px; ++y) {
    const int frame_y = y / scale;
    for (int x = left_px; x < left_px + width_px; ++x) {
      const int frame_x = x / scale;
      int colour = 0;
      if (frame_y < graphics_height_px && frame_x < graphics_width_px) {
        colour = frame.pixels[static_cast<std::size_t>(frame_y * graphics_width_px + frame_x)];
      }
      const Rgb& rgb = graphics_rgb(colour);
      rgba[at++] = rgb.red;
      rgba[at++] = rgb.green;
      rgba[at++] = rgb.blue;
      rgba[at++] = 0xFF;
    }
  }
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  if (protocol_ == PictureProtocol::sixel) {
    chafa_canvas_config_set_geometry(config, 1, 1);
    chafa_canvas_config_set_cell_geometry(config, width_px, height_px);
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_INDEXED_16);
  } else {
    chafa_canvas_config_set_geometry(config, width_px / geometry_.cell_width_px, height_px / geometry_.cell_height_px);
    chafa_canvas_config_set_cell_geometry(config, geometry_.cell_width_px, geometry_.cell_height_px);
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_KITTY);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  }
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width_px, height_px, width_px * 4);
  GString* printed = chafa_canvas_print(canvas, term_info_);
  std::string bytes(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  if (protocol_ == PictureProtocol::sixel) set_colour_registers(bytes);
  return bytes;
}

}  // namespace orrery
