// The key table: every key of the US keyboard by SDL's scancode (its place
// on the keyboard), with the scan code the machine's keyboard sends for it
// and the codes it gives with Shift, Ctrl and Alt, as the keyboard services
// of the machine hand them to programs.
#include "platform/backends/window/sdl_keys.h"

#include "platform/codepage437.h"
#include "platform/keyboard_layout.h"

namespace orrery {
namespace {

enum class KeyKind : std::uint8_t {
  typed,     // a character key: the character comes as text, in the user's layout
  control,   // Enter, Esc, Backspace, Tab: one fixed character
  extended,  // arrows, editing keys, function keys: NUL and a code
  keypad,    // digits with Num Lock on, the extended keys with it off
};

struct SdlKey {
  SDL_Scancode sdl;
  std::uint8_t scan;
  KeyKind kind;
  std::uint8_t code = 0;        // control: the character; extended, keypad: the code after NUL
  std::uint8_t shift_code = 0;  // extended with Shift (Tab: the extended code); 0: as without
  std::uint8_t ctrl_code = 0;   // with Ctrl: the character (typed, control) or code; 0: nothing
  std::uint8_t alt_code = 0;    // with Alt: the extended code; 0: nothing
};

using K = KeyKind;

// Ctrl with a letter gives 1-26 from the letter of the user's layout, so
// the letters carry no Ctrl code here; Alt with a letter gives NUL and the
// key's scan code, Alt with the top row 120-131.
constexpr SdlKey key_table[] = {
    {SDL_SCANCODE_A, 30, K::typed, 0, 0, 0, 30},          {SDL_SCANCODE_B, 48, K::typed, 0, 0, 0, 48},
    {SDL_SCANCODE_C, 46, K::typed, 0, 0, 0, 46},          {SDL_SCANCODE_D, 32, K::typed, 0, 0, 0, 32},
    {SDL_SCANCODE_E, 18, K::typed, 0, 0, 0, 18},          {SDL_SCANCODE_F, 33, K::typed, 0, 0, 0, 33},
    {SDL_SCANCODE_G, 34, K::typed, 0, 0, 0, 34},          {SDL_SCANCODE_H, 35, K::typed, 0, 0, 0, 35},
    {SDL_SCANCODE_I, 23, K::typed, 0, 0, 0, 23},          {SDL_SCANCODE_J, 36, K::typed, 0, 0, 0, 36},
    {SDL_SCANCODE_K, 37, K::typed, 0, 0, 0, 37},          {SDL_SCANCODE_L, 38, K::typed, 0, 0, 0, 38},
    {SDL_SCANCODE_M, 50, K::typed, 0, 0, 0, 50},          {SDL_SCANCODE_N, 49, K::typed, 0, 0, 0, 49},
    {SDL_SCANCODE_O, 24, K::typed, 0, 0, 0, 24},          {SDL_SCANCODE_P, 25, K::typed, 0, 0, 0, 25},
    {SDL_SCANCODE_Q, 16, K::typed, 0, 0, 0, 16},          {SDL_SCANCODE_R, 19, K::typed, 0, 0, 0, 19},
    {SDL_SCANCODE_S, 31, K::typed, 0, 0, 0, 31},          {SDL_SCANCODE_T, 20, K::typed, 0, 0, 0, 20},
    {SDL_SCANCODE_U, 22, K::typed, 0, 0, 0, 22},          {SDL_SCANCODE_V, 47, K::typed, 0, 0, 0, 47},
    {SDL_SCANCODE_W, 17, K::typed, 0, 0, 0, 17},          {SDL_SCANCODE_X, 45, K::typed, 0, 0, 0, 45},
    {SDL_SCANCODE_Y, 21, K::typed, 0, 0, 0, 21},          {SDL_SCANCODE_Z, 44, K::typed, 0, 0, 0, 44},
    {SDL_SCANCODE_1, 2, K::typed, 0, 0, 0, 120},          {SDL_SCANCODE_2, 3, K::typed, 0, 0, 0, 121},
    {SDL_SCANCODE_3, 4, K::typed, 0, 0, 0, 122},          {SDL_SCANCODE_4, 5, K::typed, 0, 0, 0, 123},
    {SDL_SCANCODE_5, 6, K::typed, 0, 0, 0, 124},          {SDL_SCANCODE_6, 7, K::typed, 0, 0, 30, 125},
    {SDL_SCANCODE_7, 8, K::typed, 0, 0, 0, 126},          {SDL_SCANCODE_8, 9, K::typed, 0, 0, 0, 127},
    {SDL_SCANCODE_9, 10, K::typed, 0, 0, 0, 128},         {SDL_SCANCODE_0, 11, K::typed, 0, 0, 0, 129},
    {SDL_SCANCODE_MINUS, 12, K::typed, 0, 0, 31, 130},    {SDL_SCANCODE_EQUALS, 13, K::typed, 0, 0, 0, 131},
    {SDL_SCANCODE_LEFTBRACKET, 26, K::typed, 0, 0, 27},   {SDL_SCANCODE_RIGHTBRACKET, 27, K::typed, 0, 0, 29},
    {SDL_SCANCODE_BACKSLASH, 43, K::typed, 0, 0, 28},     {SDL_SCANCODE_NONUSHASH, 43, K::typed, 0, 0, 28},
    {SDL_SCANCODE_SEMICOLON, 39, K::typed},               {SDL_SCANCODE_APOSTROPHE, 40, K::typed},
    {SDL_SCANCODE_GRAVE, 41, K::typed},                   {SDL_SCANCODE_COMMA, 51, K::typed},
    {SDL_SCANCODE_PERIOD, 52, K::typed},                  {SDL_SCANCODE_SLASH, 53, K::typed},
    {SDL_SCANCODE_NONUSBACKSLASH, 86, K::typed},          {SDL_SCANCODE_SPACE, 57, K::typed, 0, 0, 32},
    {SDL_SCANCODE_RETURN, 28, K::control, 13, 0, 10},     {SDL_SCANCODE_ESCAPE, 1, K::control, 27, 0, 27},
    {SDL_SCANCODE_BACKSPACE, 14, K::control, 8, 0, 127},  {SDL_SCANCODE_TAB, 15, K::control, 9, 15},
    {SDL_SCANCODE_F1, 59, K::extended, 59, 84, 94, 104},  {SDL_SCANCODE_F2, 60, K::extended, 60, 85, 95, 105},
    {SDL_SCANCODE_F3, 61, K::extended, 61, 86, 96, 106},  {SDL_SCANCODE_F4, 62, K::extended, 62, 87, 97, 107},
    {SDL_SCANCODE_F5, 63, K::extended, 63, 88, 98, 108},  {SDL_SCANCODE_F6, 64, K::extended, 64, 89, 99, 109},
    {SDL_SCANCODE_F7, 65, K::extended, 65, 90, 100, 110}, {SDL_SCANCODE_F8, 66, K::extended, 66, 91, 101, 111},
    {SDL_SCANCODE_F9, 67, K::extended, 67, 92, 102, 112}, {SDL_SCANCODE_F10, 68, K::extended, 68, 93, 103, 113},
    {SDL_SCANCODE_F11, 133, K::extended, 133, 135, 137, 139},
    {SDL_SCANCODE_INSERT, 82, K::extended, 82, 0, 146, 162},
    {SDL_SCANCODE_HOME, 71, K::extended, 71, 0, 119, 151},
    {SDL_SCANCODE_PAGEUP, 73, K::extended, 73, 0, 132, 153},
    {SDL_SCANCODE_DELETE, 83, K::extended, 83, 0, 147, 163},
    {SDL_SCANCODE_END, 79, K::extended, 79, 0, 117, 159},
    {SDL_SCANCODE_PAGEDOWN, 81, K::extended, 81, 0, 118, 161},
    {SDL_SCANCODE_RIGHT, 77, K::extended, 77, 0, 116, 157},
    {SDL_SCANCODE_LEFT, 75, K::extended, 75, 0, 115, 155},
    {SDL_SCANCODE_DOWN, 80, K::extended, 80, 0, 145, 160},
    {SDL_SCANCODE_UP, 72, K::extended, 72, 0, 141, 152},
    {SDL_SCANCODE_KP_DIVIDE, 53, K::typed},               {SDL_SCANCODE_KP_MULTIPLY, 55, K::typed},
    {SDL_SCANCODE_KP_MINUS, 74, K::typed},                {SDL_SCANCODE_KP_PLUS, 78, K::typed},
    {SDL_SCANCODE_KP_ENTER, 28, K::control, 13, 0, 10},
    {SDL_SCANCODE_KP_7, 71, K::keypad, 71, 0, 119},       {SDL_SCANCODE_KP_8, 72, K::keypad, 72, 0, 141},
    {SDL_SCANCODE_KP_9, 73, K::keypad, 73, 0, 132},       {SDL_SCANCODE_KP_4, 75, K::keypad, 75, 0, 115},
    {SDL_SCANCODE_KP_5, 76, K::keypad},                   {SDL_SCANCODE_KP_6, 77, K::keypad, 77, 0, 116},
    {SDL_SCANCODE_KP_1, 79, K::keypad, 79, 0, 117},       {SDL_SCANCODE_KP_2, 80, K::keypad, 80, 0, 145},
    {SDL_SCANCODE_KP_3, 81, K::keypad, 81, 0, 118},       {SDL_SCANCODE_KP_0, 82, K::keypad, 82, 0, 146},
    {SDL_SCANCODE_KP_PERIOD, 83, K::keypad, 83, 0, 147},
};

const SdlKey* find_key(SDL_Scancode scancode) {
  for (const SdlKey& key : key_table) {
    if (key.sdl == scancode) return &key;
  }
  return nullptr;
}

KeyAction deliver(KeyPress key) {
  KeyAction action;
  action.kind = KeyAction::Kind::deliver;
  action.key = std::move(key);
  return action;
}

KeyAction extended(std::uint8_t code, std::uint8_t scan, std::uint8_t shift_state) {
  if (code == 0) return {};
  return deliver(KeyPress{Text{'\0', static_cast<char>(code)}, scan, shift_state});
}

KeyAction character(std::uint8_t ch, std::uint8_t scan, std::uint8_t shift_state) {
  if (ch == 0) return {};
  return deliver(KeyPress{Text(1, static_cast<char>(ch)), scan, shift_state});
}

KeyAction only(KeyAction::Kind kind) {
  KeyAction action;
  action.kind = kind;
  return action;
}

KeyAction text_follows(std::uint8_t scan) {
  KeyAction action = only(KeyAction::Kind::text_follows);
  action.scan_code = scan;
  return action;
}

// A character key taken here with Ctrl or Alt: the text SDL may still send
// for the same press is not typed.
KeyAction whole(KeyAction action) {
  action.swallow_text = true;
  return action;
}

}  // namespace

std::uint8_t shift_state_of(std::uint16_t modifiers) {
  std::uint8_t state = 0;
  if ((modifiers & KMOD_SHIFT) != 0) state |= shift_left;
  if ((modifiers & KMOD_CTRL) != 0) state |= shift_ctrl;
  if ((modifiers & KMOD_ALT) != 0) state |= shift_alt;
  return state;
}

KeyAction key_down_action(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers) {
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const std::uint8_t state = shift_state_of(modifiers);

  if (ctrl && !alt && (keycode == SDLK_c || scancode == SDL_SCANCODE_PAUSE)) return only(KeyAction::Kind::end_run);
  if (alt && (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER)) {
    return only(KeyAction::Kind::fullscreen);
  }
  if (scancode == SDL_SCANCODE_F12 && state == 0) return only(KeyAction::Kind::screenshot);

  const SdlKey* key = find_key(scancode);
  if (key == nullptr) return {};
  switch (key->kind) {
    case KeyKind::typed:
      // Right Alt is AltGr on many layouts: its characters come as text.
      if (ctrl && !alt) {
        if (keycode >= SDLK_a && keycode <= SDLK_z) {
          return whole(character(static_cast<std::uint8_t>(keycode - SDLK_a + 1), key->scan, state));
        }
        // Ctrl+2 is Ctrl+@, the character NUL, which the keyboard services
        // hand over as NUL and the key's scan code (3), like an extended key.
        if (scancode == SDL_SCANCODE_2) return whole(extended(key->scan, key->scan, state));
        return whole(character(key->ctrl_code, key->scan, state));
      }
      if ((modifiers & KMOD_LALT) != 0 && !ctrl) return whole(extended(key->alt_code, key->scan, state));
      return text_follows(key->scan);
    case KeyKind::control:
      if (alt) return {};
      if (ctrl) return character(key->ctrl_code, key->scan, state);
      if (shift && key->shift_code != 0) return extended(key->shift_code, key->scan, state);
      return character(key->code, key->scan, state);
    case KeyKind::keypad:
      // With Num Lock on (and no Shift) the keypad types digits.
      if ((modifiers & KMOD_NUM) != 0 && !shift && !ctrl && !alt) return text_follows(key->scan);
      [[fallthrough]];
    case KeyKind::extended:
      if (alt) return extended(key->alt_code, key->scan, state);
      if (ctrl) return extended(key->ctrl_code, key->scan, state);
      if (shift && key->shift_code != 0) return extended(key->shift_code, key->scan, state);
      return extended(key->code, key->scan, state);
  }
  return {};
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
