// Fuzzes the key-script parser: a script is parsed or refused with a
// message that names the line and is fit for a terminal (no control
// bytes, a bounded length); keys come in time order.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/backends/headless/key_script.h"
#include "platform/base/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const orrery::KeyScript script = orrery::parse_key_script(text, "fuzz.txt");
    double last_ms = 0;
    for (const orrery::ScriptKey& key : script.keys) {
      if (key.time_ms < last_ms || key.key.chars.empty() || key.key.chars.size() > 2) std::abort();
      last_ms = key.time_ms;
    }
    for (const orrery::ScriptSnap& snap : script.snaps) {
      if (snap.keys_before > script.keys.size()) std::abort();
    }
  } catch (const orrery::Failure& failure) {
    const std::string_view message = failure.what();
    if (message.size() > 400) std::abort();
    for (const char c : message) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7f) std::abort();
    }
  }
  return 0;
}
