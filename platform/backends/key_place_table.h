// The keys by their place on the keyboard, for the back ends that are told
// a key's place: SDL's scancodes and the browser's KeyboardEvent.code both
// name the keys by their USB HID usage (page 7), so one table gives each
// place its usage, its web code and the scan code of the US keyboard's key
// there.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base/keyboard_layout.h"

namespace orrery {

struct KeyPlaceRow {
  std::uint16_t usage;        // USB HID usage: SDL_Scancode's value
  std::string_view web_code;  // KeyboardEvent.code; empty where the browser names the key by another place's code
  std::uint8_t scan;          // the machine's scan code
  bool keypad = false;        // a key that Num Lock turns into a digit of the keypad
};

// The row of a usage or of a web code; nullptr for a key the machine's
// keyboard did not have.
const KeyPlaceRow* key_place_of_usage(unsigned usage);
const KeyPlaceRow* key_place_of_web_code(std::string_view code);

// What the key of the row gives in the shift state, the rest of its place
// as the back end sees it (the row says whether it is the keypad's).
KeyMeaning meaning_at(const KeyPlaceRow& row, std::uint8_t shift_state, KeyPlace place);

// Whether the key at the scan code is a modifier or a lock (Ctrl, Shift,
// Alt, Caps, Num or Scroll Lock), which gives the program nothing itself.
bool is_modifier_key(std::uint8_t scan);

// The shift-state byte of a key event's modifiers: either Shift bit 0 (as
// script mode gives shifted characters), Ctrl bit 2, Alt bit 3. The lock
// keys are left out, so that a key trap for a plain key fires with Num Lock
// on.
std::uint8_t shift_state_for(bool shift, bool ctrl, bool alt);

}  // namespace orrery
