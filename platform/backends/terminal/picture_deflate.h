// Kitty pictures go compressed (zlib), by zlib itself in a module of its
// own, loaded when a terminal first shows the graphics screen through the
// kitty protocol: a program that never does maps no zlib.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/loadable_module.h"

namespace orrery {

struct DeflateModule : ModuleHeader {
  // The bytes as one zlib stream (deflate in zlib's framing), compressed
  // as tightly as zlib can; empty when it could not be made.
  std::vector<std::uint8_t> (*compress)(std::span<const std::uint8_t> bytes);
};

inline constexpr const char* deflate_module_file = "orrery-deflate.so";

extern "C" [[gnu::weak]] const DeflateModule orrery_deflate_module;

// The bytes as a zlib stream through the module, loaded on first use;
// empty when the module cannot be loaded (the picture then goes as it is).
std::vector<std::uint8_t> zlib_compress(std::span<const std::uint8_t> bytes);

}  // namespace orrery
