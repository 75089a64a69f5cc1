// Kitty pictures go as PNG files of the frame's colour numbers, made by
// libpng in a module of its own, loaded when a terminal first shows the
// graphics screen through the kitty protocol: a program that never does maps
// neither libpng nor zlib.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/adapter_colours.h"
#include "platform/base/loadable_module.h"

namespace orrery {

struct PngModule : ModuleHeader {
  // width_px x height_px colour numbers, row by row, each an index into
  // palette, as the bytes of a PNG file with that palette (as few bits a
  // pixel as it needs); empty when it could not be made.
  std::vector<std::uint8_t> (*encode)(std::span<const std::uint8_t> colours, int width_px, int height_px,
                                      std::span<const RgbColour> palette);
};

inline constexpr const char* png_module_file = "orrery-png.so";

extern "C" [[gnu::weak]] const PngModule orrery_png_module;

// The PNG through the module, loaded on first use; empty when the module
// cannot be loaded (the picture then goes as raw pixels).
std::vector<std::uint8_t> picture_png(std::span<const std::uint8_t> colours, int width_px, int height_px,
                                      std::span<const RgbColour> palette);

}  // namespace orrery
