// KeyboardEvent.code through the key-place table to the scan codes of the US
// keyboard, by the key's place whatever the layout; what the key then means
// comes from the keyboard table, a typed character from the layout's own
// KeyboardEvent.key.
#include "platform/backends/web/web_keys.h"

#include <cstddef>

#include "platform/backends/key_place_table.h"
#include "platform/base/ascii_case.h"
#include "platform/base/codepage437.h"
#include "platform/base/keyboard_layout.h"

namespace orrery {
namespace {

// What the layout says the key gives: AltGr types characters, the keypad
// follows Num Lock, and Ctrl with a letter goes by the letter of the
// user's layout.
KeyMeaning meaning_of(const KeyPlaceRow& row, std::string_view key, std::uint8_t state, const WebModifiers& modifiers) {
  KeyPlace place;
  place.num_lock = modifiers.num_lock;
  place.alt_graph = modifiers.alt_graph;
  if (key.size() == 1) place.layout_letter = ascii_lower(key[0]);
  return meaning_at(row, state, place);
}

// The character that KeyboardEvent.key types, in code page 437; nothing for
// a named key ("Dead", "Unidentified"), more than one character or one the
// code page lacks.
std::optional<std::uint8_t> typed_character(std::string_view key) {
  std::size_t at = 0;
  const std::optional<char32_t> unicode = next_utf8(key, at);
  if (!unicode || at != key.size()) return std::nullopt;
  const std::optional<std::uint8_t> ch = unicode_to_cp437(*unicode);
  if (!ch || *ch == 0) return std::nullopt;
  return ch;
}

}  // namespace

std::uint8_t scan_code_of(std::string_view code) {
  const KeyPlaceRow* row = key_place_of_web_code(code);
  return row == nullptr ? 0 : row->scan;
}

std::optional<KeyPress> web_key_press(std::string_view code, std::string_view key, const WebModifiers& modifiers) {
  const KeyPlaceRow* row = key_place_of_web_code(code);
  // A character of no key's place (a phone's keyboard, text put into a
  // field) comes as the US keyboard types it: its key's scan code and Shift,
  // or scan code 0 for a character no key gives.
  if (row == nullptr && (code.empty() || code == "Unidentified") && !modifiers.ctrl && !modifiers.alt) {
    const std::optional<std::uint8_t> ch = typed_character(key);
    if (!ch) return std::nullopt;
    return character_key(*ch);
  }
  if (row == nullptr || is_modifier_key(row->scan)) return std::nullopt;
  const std::uint8_t scan = row->scan;
  const std::uint8_t state = shift_state_for(modifiers.shift, modifiers.ctrl, modifiers.alt);
  const KeyMeaning meaning = meaning_of(*row, key, state, modifiers);
  switch (meaning.kind) {
    case KeyMeaning::Kind::nothing:
      return std::nullopt;
    case KeyMeaning::Kind::press:
      return meaning.key;
    case KeyMeaning::Kind::typed_text:
      break;
  }
  const std::optional<std::uint8_t> ch = typed_character(key);
  if (!ch) return std::nullopt;
  KeyPress press = character_key(*ch);
  press.scan_code = scan;
  press.shift_state = state;
  return press;
}

}  // namespace orrery
