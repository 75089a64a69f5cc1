// Kitty graphics read back for tests: each image a byte stream transmits,
// its control keys and its pixels, inflated when the data came compressed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orrery::testing {

struct KittyTransmission {
  std::map<std::string, std::string> keys;  // of its first chunk: "a" -> "T", "o" -> "z"...
  int chunks = 0;
  std::size_t data_bytes = 0;       // the payload's bytes as sent, in base64
  std::vector<std::uint8_t> pixels;  // the payload decoded (and inflated with o=z); empty when it would not
  std::string fault;                 // what was wrong with it, empty when nothing

  int number(const std::string& key) const;  // a numeric key's value, -1 when absent
};

// The graphics commands of bytes, every other byte skipped. A command
// after one whose m=1 continues that image; any other begins one.
std::vector<KittyTransmission> read_kitty(const std::string& bytes);

}  // namespace orrery::testing
