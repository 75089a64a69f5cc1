// The browser's key events as the keyboard of the disk's machine gives them:
// KeyboardEvent.code (the key's place) to the machine's scan code, then the
// one key table's meaning of that key, typed characters taken from
// KeyboardEvent.key in code page 437.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/base/types.h"

namespace orrery {

// The scan code of the key at KeyboardEvent.code; 0 for a key the machine's
// keyboard did not have.
std::uint8_t scan_code_of(std::string_view code);

// The modifiers of a key event, as KeyboardEvent has them.
struct WebModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool alt_graph = false;  // getModifierState("AltGraph")
  bool num_lock = false;   // getModifierState("NumLock")
};

// The key press for a key going down: code and key as the event gives them.
// Nothing for a modifier, an unknown key, or a character code page 437 lacks.
std::optional<KeyPress> web_key_press(std::string_view code, std::string_view key, const WebModifiers& modifiers);

}  // namespace orrery
