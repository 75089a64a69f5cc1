// The standard US keyboard: which key (scan code) and shift state give each
// character, and the scan codes of the extended keys.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace orrery {

namespace scan {
inline constexpr std::uint8_t esc = 1, backspace = 14, tab = 15, enter = 28, space = 57;
inline constexpr std::uint8_t f1 = 59, f10 = 68, f11 = 133, f12 = 134;
inline constexpr std::uint8_t home = 71, up = 72, pgup = 73, left = 75, right = 77,
                              end = 79, down = 80, pgdn = 81, insert = 82, del = 83;
}  // namespace scan

inline constexpr std::uint8_t shift_left = 0x01, shift_ctrl = 0x04, shift_alt = 0x08;

// The key press of a one-character key: the character, the scan code of its
// key (0 when no key of the US layout gives it) and the Shift or Ctrl state
// that gives it.
KeyPress character_key(std::uint8_t ch);

// The key press of an extended key: NUL, then the scan code.
KeyPress extended_key(std::uint8_t scan_code);

}  // namespace orrery
