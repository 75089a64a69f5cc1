// What a key of the US keyboard means to the programs, by its scan code and
// the shift state: nothing, a key press of its own, or a character that the
// user's layout types.
#pragma once

#include <cstdint>

#include "platform/keyboard_layout.h"
#include "platform/types.h"

namespace orrery {

// Turns a scan code and shift state into a key press, a request for typed text, or nothing. The
// table of extended codes is searched first, then Esc, Enter, Backspace and Tab, then Ctrl or Alt
// with a letter. What remains without Ctrl or Alt is typed text, with the key left empty.
struct KeyMeaning {
  enum class Kind { nothing, press, typed_text };
  Kind kind = Kind::nothing;
  KeyPress key;
};

namespace key_meaning_detail {

// A 0 in shifted means that Shift changes nothing and the plain code is used.
struct ExtendedCodes {
  std::uint8_t scan, plain, shifted, ctrl, alt;
};

inline constexpr ExtendedCodes extended_codes[] = {
    {59, 59, 84, 94, 104},   {60, 60, 85, 95, 105},   {61, 61, 86, 96, 106},   {62, 62, 87, 97, 107},
    {63, 63, 88, 98, 108},   {64, 64, 89, 99, 109},   {65, 65, 90, 100, 110},  {66, 66, 91, 101, 111},
    {67, 67, 92, 102, 112},  {68, 68, 93, 103, 113},  {133, 133, 135, 137, 139}, {134, 134, 136, 138, 140},
    {82, 82, 0, 146, 162},   {71, 71, 0, 119, 151},   {73, 73, 0, 132, 153},   {83, 83, 0, 147, 163},
    {79, 79, 0, 117, 159},   {81, 81, 0, 118, 161},   {77, 77, 0, 116, 157},   {75, 75, 0, 115, 155},
    {80, 80, 0, 145, 160},   {72, 72, 0, 141, 152},
};

inline KeyMeaning press(Text chars, std::uint8_t scan, std::uint8_t state) {
  return KeyMeaning{KeyMeaning::Kind::press, KeyPress{std::move(chars), scan, state}};
}

}  // namespace key_meaning_detail

inline KeyMeaning key_meaning(std::uint8_t scan_code, std::uint8_t shift_state) {
  using namespace key_meaning_detail;
  const bool shift = (shift_state & shift_left) != 0;
  const bool ctrl = (shift_state & shift_ctrl) != 0;
  const bool alt = (shift_state & shift_alt) != 0;
  for (const ExtendedCodes& codes : extended_codes) {
    if (codes.scan != scan_code) continue;
    // Alt wins over Ctrl, and Ctrl over Shift. Scan code 59 with Shift gives 84; scan code 82 with
    // Shift finds 0 and gives its plain 82.
    const std::uint8_t code = alt ? codes.alt : ctrl ? codes.ctrl : shift && codes.shifted != 0 ? codes.shifted : codes.plain;
    if (code == 0) return {};
    return press(Text{'\0', static_cast<char>(code)}, scan_code, shift_state);
  }
  const auto one = [&](int ch) { return press(Text(1, static_cast<char>(ch)), scan_code, shift_state); };
  switch (scan_code) {
    case scan::esc: return alt ? KeyMeaning{} : one(27);
    case scan::enter: return alt ? KeyMeaning{} : one(ctrl ? 10 : 13);
    case scan::backspace: return alt ? KeyMeaning{} : one(ctrl ? 127 : 8);
    case scan::tab:
      if (alt || ctrl) return {};
      return shift ? press(Text{'\0', static_cast<char>(15)}, scan_code, shift_state) : one(9);
    default: break;
  }
  if (ctrl || alt) {
    // Ctrl or Alt with a letter key of the US layout.
    for (char letter = 'a'; letter <= 'z'; ++letter) {
      // The letter is found backwards, by trying each one until its key has this scan code.
      if (character_key(static_cast<std::uint8_t>(letter)).scan_code != scan_code) continue;
      // Tested before Ctrl, so Ctrl and Alt together count as Alt; the code after the zero byte is
      // the scan code itself.
      if (alt) return press(Text{'\0', static_cast<char>(scan_code)}, scan_code, shift_state);
      // Ctrl with a letter gives its place in the alphabet: 'c' - 'a' + 1 is 3.
      return one(letter - 'a' + 1);
    }
    // Ctrl or Alt with a key that is no letter, such as a digit, must not fall through to typed
    // text.
    return {};
  }
  return KeyMeaning{KeyMeaning::Kind::typed_text, {}};
}

}  // namespace orrery
