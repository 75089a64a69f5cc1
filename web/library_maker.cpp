// The page's picture-library maker: pictures the browser decoded, handed
// over as RGBA pixels, fitted and made one-bit by cliplib's own conversion,
// named by its rules and added to a library of the reader's folder as
// cliplib add adds them. Each answers in JSON, as the quiz maker's do.
#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "clipview/cliplib/images.h"
#include "clipview/cliplib/library_files.h"
#include "clipview/cliplib/one_bit.h"
#include "clipview/cliplib/picture_add.h"
#include "clipview/library_format.h"
#include "web/maker_answer.h"

namespace {

using namespace cliplib;

// The page holds a picture's pixels twice while it hands them over (the
// browser's copy and the module's): beyond this many it refuses the
// picture rather than run out of memory.
constexpr unsigned long long page_max_pixels = 1ULL << 24;
static_assert(page_max_pixels <= max_picture_pixels);

RgbaImage image_of(int width_px, int height_px, const std::uint8_t* rgba) {
  RgbaImage image;
  image.width_px = width_px;
  image.height_px = height_px;
  image.rgba.assign(rgba, rgba + static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px) * 4);
  return image;
}

// A picture handed over, fitted and made one-bit: its name (the one typed,
// named != 0, else the file's) and its record.
struct Made {
  PictureName name;
  std::string record;
};

Made made_picture(const char* file, int width_px, int height_px, const std::uint8_t* rgba, const char* name,
                  int named) {
  PictureName picture_name_record = picture_name(file, named != 0 ? std::optional<std::string>(name) : std::nullopt);
  return {std::move(picture_name_record),
          picture_record(fit_to_picture(image_of(width_px, height_px, rgba)), Conversion{})};
}

}  // namespace

extern "C" {

// Why a picture of this size is not taken, or "" when it is.
EMSCRIPTEN_KEEPALIVE const char* library_size_refusal(const char* file, int width_px, int height_px) {
  const auto pixels = static_cast<unsigned long long>(width_px) * static_cast<unsigned long long>(height_px);
  const bool unsized = width_px <= 0 || height_px <= 0;
  if (!unsized && pixels <= page_max_pixels) return maker::answer("");
  const std::string too_large = too_large_picture(file, static_cast<unsigned long long>(width_px),
                                                  static_cast<unsigned long long>(height_px));
  if (unsized || pixels > max_picture_pixels) return maker::answer(too_large);
  return maker::answer(too_large + " for the page (it takes at most " + std::to_string(page_max_pixels) +
                       " pixels: make it smaller first)");
}

// Why a picture file cannot be read, in cliplib's words.
EMSCRIPTEN_KEEPALIVE const char* library_unreadable(const char* file) {
  return maker::answer(unreadable_picture(file, "the browser cannot decode it"));
}

// The picture as the library would hold it: {"ok", "name", "notes", "bits"}
// (88 x 52 characters, "1" for ink, row by row), or {"ok": false,
// "messages"} for a name that cannot be.
EMSCRIPTEN_KEEPALIVE const char* library_picture(const char* file, int width_px, int height_px,
                                                 const std::uint8_t* rgba, const char* name, int named) {
  try {
    const Made made = made_picture(file, width_px, height_px, rgba, name, named);
    std::string bits;
    bits.reserve(made.record.size() * 8);
    for (const char byte : made.record) {
      for (int bit = 7; bit >= 0; --bit) bits += (static_cast<unsigned char>(byte) >> bit) & 1 ? '1' : '0';
    }
    return maker::answer("{\"ok\":true,\"name\":" + maker::json_string(shown_name(made.name.record)) +
                         ",\"notes\":" + maker::json_list(made.name.notes) + ",\"bits\":" +
                         maker::json_string(bits) + "}");
  } catch (const std::runtime_error& error) {
    return maker::answer(maker::refused_json({error.what()}));
  }
}

// Adds the picture to the library base (a path without the extension), as
// cliplib add LIB FILE [NAME]: {"ok", "said"} or {"ok": false, "messages"}.
EMSCRIPTEN_KEEPALIVE const char* library_add(const char* base, const char* file, int width_px, int height_px,
                                             const std::uint8_t* rgba, const char* name, int named) {
  try {
    const Made made = made_picture(file, width_px, height_px, rgba, name, named);
    std::vector<std::string> said = add_picture(find_library(base), made.name.record, made.record);
    said.insert(said.end(), made.name.notes.begin(), made.name.notes.end());
    return maker::answer("{\"ok\":true,\"said\":" + maker::json_list(said) + "}");
  } catch (const std::runtime_error& error) {
    return maker::answer(maker::refused_json({error.what()}));
  }
}

}  // extern "C"
