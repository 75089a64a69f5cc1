// Fuzzes the terminal key decoder with the bytes a terminal might send, cut
// into pieces at the places the input's first byte picks, with the escape
// delay running out at the end: every key it gives is a one-character key
// or NUL and a scan code, and nothing is held once the delay has passed.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/backends/terminal/key_decoder.h"

namespace {

void check(const std::vector<orrery::KeyPress>& keys) {
  for (const orrery::KeyPress& key : keys) {
    if (key.chars.size() == 1) continue;
    if (key.chars.size() != 2 || key.chars[0] != '\0' || key.chars[1] == '\0') std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 16;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  orrery::KeyDecoder decoder;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    decoder.feed(bytes.substr(at, piece));
    check(decoder.take_keys());
  }
  decoder.expire();
  check(decoder.take_keys());
  if (decoder.holding()) std::abort();
  return 0;
}
