// SDL's keys by their place on the keyboard (SDL's scancode, a USB HID
// usage), through the key-place table to the scan code the machine's
// keyboard sends for the key there; what each key gives in a shift state is
// the keyboard layout's. The window's own keys (Alt+Enter, F12, Ctrl-C)
// are taken here.
#include "platform/backends/window/sdl_keys.h"

#include "platform/backends/key_place_table.h"
#include "platform/base/codepage437.h"
#include "platform/base/keyboard_layout.h"

namespace orrery {
namespace {

// SDL numbers the keys by their USB HID usage.
static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_ESCAPE == 0x29 && SDL_SCANCODE_NONUSHASH == 0x32 &&
              SDL_SCANCODE_F12 == 0x45 && SDL_SCANCODE_KP_0 == 0x62 && SDL_SCANCODE_NONUSBACKSLASH == 0x64 &&
              SDL_SCANCODE_INTERNATIONAL1 == 0x87 && SDL_SCANCODE_LCTRL == 0xE0 && SDL_SCANCODE_RALT == 0xE6);

KeyAction only(KeyAction::Kind kind) {
  KeyAction action;
  action.kind = kind;
  return action;
}

// What the layout says the key gives, with the modifiers as SDL has them:
// the right Alt alone is AltGr, and Ctrl with a letter goes by the letter
// of the user's layout.
KeyMeaning meaning_of(const KeyPlaceRow& key, SDL_Keycode keycode, std::uint16_t modifiers) {
  KeyPlace place;
  place.num_lock = (modifiers & KMOD_NUM) != 0;
  place.alt_graph = (modifiers & KMOD_RALT) != 0 && (modifiers & KMOD_LALT) == 0;
  if (keycode >= SDLK_a && keycode <= SDLK_z) place.layout_letter = static_cast<char>(keycode);
  return meaning_at(key, shift_state_of(modifiers), place);
}

}  // namespace

std::uint8_t shift_state_of(std::uint16_t modifiers) {
  return shift_state_for((modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0);
}

KeyAction key_down_action(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;

  if (ctrl && !alt && (keycode == SDLK_c || scancode == SDL_SCANCODE_PAUSE)) return only(KeyAction::Kind::end_run);
  if (alt && (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER)) {
    return only(KeyAction::Kind::fullscreen);
  }
  // F12 is the window's: alone it takes a screenshot, with a modifier it
  // gives nothing.
  if (scancode == SDL_SCANCODE_F12) return shift_state_of(modifiers) == 0 ? only(KeyAction::Kind::screenshot) : KeyAction{};

  const KeyPlaceRow* key = key_place_of_usage(static_cast<unsigned>(scancode));
  if (key == nullptr || is_modifier_key(key->scan)) return {};
  const KeyMeaning meaning = meaning_of(*key, keycode, modifiers);
  KeyAction action;
  switch (meaning.kind) {
    case KeyMeaning::Kind::press:
      action.kind = KeyAction::Kind::deliver;
      action.key = meaning.key;
      break;
    case KeyMeaning::Kind::typed_text:
      action.kind = KeyAction::Kind::text_follows;
      action.scan_code = key->scan;
      break;
    case KeyMeaning::Kind::nothing:
      break;
  }
  // A character key taken whole with Ctrl or Alt: the text SDL may still
  // send for the same press (Alt with a letter) is not typed.
  action.swallow_text = meaning.kind != KeyMeaning::Kind::typed_text && (ctrl || alt) &&
                        key_meaning(key->scan, 0).kind == KeyMeaning::Kind::typed_text;
  return action;
}

std::vector<KeyPress> text_keys(std::string_view utf8, std::uint8_t scan_code, std::uint8_t shift_state) {
  std::vector<KeyPress> keys;
  std::size_t at = 0;
  bool first = true;
  while (at < utf8.size()) {
    const std::optional<char32_t> unicode = next_utf8(utf8, at);
    if (!unicode) continue;
    const std::optional<std::uint8_t> ch = unicode_to_cp437(*unicode);
    if (!ch || *ch == 0) continue;  // a character the machine cannot type
    KeyPress key = character_key(*ch);
    if (first && scan_code != 0) {
      key.scan_code = scan_code;
      key.shift_state = shift_state;
    }
    first = false;
    keys.push_back(std::move(key));
  }
  return keys;
}

}  // namespace orrery
