// The standard US keyboard: which key (scan code) and shift state give each
// character, the scan codes of the extended keys, and what every key gives
// with Shift, Ctrl and Alt, for every back end to deliver alike.
#pragma once

#include <cstdint>

#include "platform/base/types.h"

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

// What a key going down gives in a shift state (Shift bits 0x01/0x02, Ctrl
// 0x04, Alt 0x08), as the machine's keyboard services hand it to programs.
struct KeyMeaning {
  enum class Kind { nothing, press, typed_text };
  Kind kind = Kind::nothing;
  KeyPress key;  // Kind::press: the characters (NUL + code for extended keys), scan code and shift state
};

// Kind::typed_text is a character key without Ctrl or Alt (or with both):
// its character comes from the user's layout, as typed text, and `key`
// carries only the scan code and shift state.
KeyMeaning key_meaning(std::uint8_t scan_code, std::uint8_t shift_state);

// A key of the numeric keypad, by the scan code it shares with a grey key
// (7 and Home are both 71): with Num Lock on and no Shift, Ctrl or Alt it
// types its digit as text; otherwise it is the extended key, except that
// Alt with it gives nothing.
KeyMeaning keypad_key_meaning(std::uint8_t scan_code, std::uint8_t shift_state, bool num_lock);

// With AltGr (the right Alt key, which many layouts use to type
// characters): a character key types text; any other key is as with Alt.
KeyMeaning altgr_key_meaning(std::uint8_t scan_code, std::uint8_t shift_state);

// Ctrl and a letter go by the letter of the user's layout (1 for a to 26
// for z), which may lie on another key than on the US keyboard: the press
// carries the scan code of the key that was pressed.
KeyMeaning ctrl_letter_meaning(char letter, std::uint8_t scan_code, std::uint8_t shift_state);

// What a pixel back end knows of a key beyond its scan code and shift state.
struct KeyPlace {
  bool keypad = false;     // a key of the numeric keypad
  bool num_lock = false;   // Num Lock is on
  bool alt_graph = false;  // pressed with AltGr
  char layout_letter = 0;  // the letter a-z the user's layout puts on the key, or 0
};

// The meaning of a key as a back end that sees the user's layout gives it:
// the keypad by Num Lock, AltGr as AltGr, Ctrl with a letter by the
// layout's letter, any other key by key_meaning.
KeyMeaning layout_key_meaning(std::uint8_t scan_code, std::uint8_t shift_state, const KeyPlace& place);

}  // namespace orrery
