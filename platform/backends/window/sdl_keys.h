// SDL's key events as the keyboard of the disk's machine gives them: the
// key-place table from SDL's scancodes to the US keyboard's scan codes,
// whose meaning in each shift state is the keyboard layout's, and typed
// text in code page 437.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/types.h"

namespace orrery {

// What a key going down means.
struct KeyAction {
  enum class Kind {
    none,          // nothing for the program (an unknown key, a modifier)
    deliver,       // `key` is pressed now
    text_follows,  // the key types a character: it comes as text, carrying `scan_code`
    end_run,       // Ctrl-C or Ctrl-Break
    fullscreen,    // Alt+Enter
    screenshot,    // F12
  };
  Kind kind = Kind::none;
  KeyPress key;
  std::uint8_t scan_code = 0;
  // A character key was taken whole here (with Ctrl or Alt): text that SDL
  // sends for the same press (Alt with a letter) is not typed again.
  bool swallow_text = false;
};

// The shift-state byte for SDL's modifiers (shift_state_for).
std::uint8_t shift_state_of(std::uint16_t modifiers);

KeyAction key_down_action(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers);

// The key presses of typed text (UTF-8): one for each character that code
// page 437 has. The first carries scan_code (that of the key that typed
// it, or 0 when unknown); the others, and a first without one, the US
// keyboard's key for the character.
std::vector<KeyPress> text_keys(std::string_view utf8, std::uint8_t scan_code, std::uint8_t shift_state);

}  // namespace orrery
