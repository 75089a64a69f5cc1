// Key presses as text for failure messages: each key's character codes,
// scan code and shift state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/types.h"

namespace orrery::testing {

// "[0 84 scan 59 shift 1] " for each key; "(none)" for no keys.
std::string describe_keys(const std::vector<KeyPress>& keys);

// An extended key (NUL and CODE) and a character key, with their scan code
// and shift state.
inline KeyPress ext(int code, int scan, int shift = 0) {
  return KeyPress{Text{'\0', static_cast<char>(code)}, static_cast<std::uint8_t>(scan), static_cast<std::uint8_t>(shift)};
}
inline KeyPress chr(int ch, int scan, int shift = 0) {
  return KeyPress{Text(1, static_cast<char>(ch)), static_cast<std::uint8_t>(scan), static_cast<std::uint8_t>(shift)};
}

}  // namespace orrery::testing
