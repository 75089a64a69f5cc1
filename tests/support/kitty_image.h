// Kitty graphics read back for tests: each image a byte stream transmits,
// its control keys and its pixels, decoded from raw RGB (f=24) or from a
// PNG file (f=100).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orrery::testing {

struct KittyTransmission {
  std::map<std::string, std::string> keys;  // of its first chunk: "a" -> "T", "f" -> "100"...
  int chunks = 0;
  int width = 0;                     // of the picture decoded
  int height = 0;
  std::vector<std::uint8_t> rgb;     // its pixels, 3 bytes each; empty when they would not decode
  std::string fault;                 // what was wrong with it, empty when nothing

  int number(const std::string& key) const;  // a numeric key's value, -1 when absent
};

// The graphics commands of bytes, every other byte skipped. A command
// after one whose m=1 continues that image; any other begins one.
std::vector<KittyTransmission> read_kitty(const std::string& bytes);

}  // namespace orrery::testing
