// Writes a picture of colour numbers as a PNG file with its palette.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/base/adapter_colours.h"

namespace orrery {

// colours holds width_px x height_px colour numbers, row by row, each an
// index into palette. A file that cannot be written is a Failure naming it
// and the cause.
void write_png(const std::string& path, int width_px, int height_px, std::span<const std::uint8_t> colours,
               std::span<const RgbColour> palette);

}  // namespace orrery
