// Sixel and kitty pictures of the graphics screen, each pixel of the frame
// drawn as a square of a whole number of the terminal's pixels.
#include "platform/backends/terminal/pixel_picture.h"

#include <algorithm>
#include <array>

#include "platform/backends/terminal/graphics_colours.h"
#include "platform/backends/terminal/picture_png.h"
#include "platform/backends/terminal/sixel_encoder.h"

namespace orrery {
namespace {

// Sixel output goes down in bands of six pixel rows, and a terminal takes
// the space of a whole band below a picture's last one.
constexpr int sixel_band_px = 6;

int round_up(int value, int step) { return (value + step - 1) / step * step; }
int ceil_div(int value, int step) { return (value + step - 1) / step; }

// The rows of cells a picture of this scale takes, with room for a band
// below the picture's last one, which a terminal may take.
int picture_rows(int scale, int cell_height_px) {
  return ceil_div(round_up(graphics_height_px * scale, sixel_band_px) + sixel_band_px, cell_height_px);
}

std::string cursor_to(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// Bounds beyond any real terminal's: with them no product of the placement
// overflows, whatever a terminal reports.
constexpr int max_cells = 10000;
constexpr int max_cell_px = 1000;

TerminalGeometry bounded(const TerminalGeometry& g) {
  return {std::clamp(g.columns, 0, max_cells), std::clamp(g.rows, 0, max_cells),
          std::clamp(g.cell_width_px, 1, max_cell_px), std::clamp(g.cell_height_px, 1, max_cell_px)};
}

// Deletes every kitty image and its data.
constexpr const char* kitty_delete_all = "\x1b_Ga=d,d=A\x1b\\";

// Kitty takes its data in pieces of at most 4096 bytes of base64.
constexpr std::size_t kitty_chunk = 4096;

// The id of the one image a program shows; the picture goes under it each
// time. Not 31, the id of the graphics query.
constexpr int kitty_image_id = 1;

std::string base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
    std::uint32_t group = static_cast<std::uint32_t>(bytes[at]) << 16;
    if (count > 1) group |= static_cast<std::uint32_t>(bytes[at + 1]) << 8;
    if (count > 2) group |= bytes[at + 2];
    for (std::size_t k = 0; k < 4; ++k) out += k <= count ? digits[(group >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return out;
}

}  // namespace

PicturePlacement place_picture(const TerminalGeometry& geometry) {
  const TerminalGeometry g = bounded(geometry);
  const int cell_w = g.cell_width_px;
  const int cell_h = g.cell_height_px;
  const int width_px = g.columns * cell_w;
  PicturePlacement placement;
  while (placement.scale < max_picture_scale && graphics_width_px * (placement.scale + 1) <= width_px &&
         picture_rows(placement.scale + 1, cell_h) <= g.rows - 1) {
    ++placement.scale;
  }
  const int picture_w = graphics_width_px * placement.scale;
  const int picture_h = graphics_height_px * placement.scale;
  placement.left_column = std::max(0, (width_px - picture_w) / 2 / cell_w);
  const int free_rows = g.rows - 1 - picture_rows(placement.scale, cell_h);
  placement.top_row = std::clamp(((g.rows - 1) * cell_h - picture_h) / 2 / cell_h, 0, std::max(free_rows, 0));
  return placement;
}

bool picture_fits(const TerminalGeometry& geometry) {
  const TerminalGeometry g = bounded(geometry);
  return graphics_width_px <= g.columns * g.cell_width_px && picture_rows(1, g.cell_height_px) <= g.rows - 1;
}

PixelPicture::PixelPicture(PictureProtocol protocol, const TerminalGeometry& geometry) : protocol_(protocol) {
  set_geometry(geometry);
}

void PixelPicture::set_geometry(const TerminalGeometry& geometry) {
  geometry_ = bounded(geometry);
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
  if (frame.pixels.size() != size || frame.pixels == shown_) return {};
  // Every change sends the whole picture with every pixel set: terminals
  // differ in what they show under an image's unset pixels (the cell's
  // colour, their own background) and in whether an earlier image stays
  // beneath a later one, so nothing may depend on either.
  std::string out = cursor_to(placement_.top_row, placement_.left_column);
  if (protocol_ == PictureProtocol::kitty) {
    out += kitty_image(frame);
  } else {
    const int scale = placement_.scale;
    out += encode_sixel(SixelPixels{frame.pixels, graphics_width_px, graphics_height_px, scale}, {}, 0, 0,
                        graphics_width_px * scale, graphics_height_px * scale);
  }
  shown_ = frame.pixels;
  return out;
}

// The frame as one kitty image: a PNG of its colour numbers with the four
// colours as its palette (f=100), a few kilobytes, or where that cannot be
// made its 320 x 200 RGB pixels as they are (f=24); in chunks of base64,
// shown over the cells that the picture at its scale covers: the terminal
// scales it. Sent again under the same image and placement ids it replaces
// the one shown, in place. Quiet (q=2): the terminal sends no reply, and
// the cursor stays where it was (C=1), so that nothing scrolls.
std::string PixelPicture::kitty_image(const Frame& frame) const {
  std::array<RgbColour, 4> palette;
  for (int colour = 0; colour < 4; ++colour) {
    const Rgb& value = graphics_rgb(colour);
    palette[static_cast<std::size_t>(colour)] = {value.red, value.green, value.blue};
  }
  std::vector<std::uint8_t> file = picture_png(frame.pixels, graphics_width_px, graphics_height_px, palette);
  const bool png = !file.empty();
  if (!png) {
    file.reserve(frame.pixels.size() * 3);
    for (const std::uint8_t colour : frame.pixels) {
      const RgbColour& value = palette[colour & 3];
      file.insert(file.end(), {value.red, value.green, value.blue});
    }
  }
  const std::string data = base64(file);
  const int scale = placement_.scale;
  const int columns = std::max(1, (graphics_width_px * scale + geometry_.cell_width_px / 2) / geometry_.cell_width_px);
  const int rows = std::max(1, (graphics_height_px * scale + geometry_.cell_height_px / 2) / geometry_.cell_height_px);
  std::string out;
  for (std::size_t at = 0; at < data.size(); at += kitty_chunk) {
    const bool last = at + kitty_chunk >= data.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,i=" + std::to_string(kitty_image_id) + ",p=1,";
      out += png ? "f=100," : "f=24,";
      out += "s=" + std::to_string(graphics_width_px) + ",v=" + std::to_string(graphics_height_px) +
             ",c=" + std::to_string(columns) + ",r=" + std::to_string(rows) + ",C=1,q=2,";
    }
    out += last ? "m=0;" : "m=1;";
    out.append(data, at, kitty_chunk);
    out += "\x1b\\";
  }
  return out;
}

}  // namespace orrery
