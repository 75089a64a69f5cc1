// The table from KeyboardEvent.code to the scan codes of the US keyboard, by
// the key's place whatever the layout; what the key then means comes from
// the keyboard table, a typed character from the layout's own KeyboardEvent.key.
#include "platform/backends/web/web_keys.h"

#include <array>
#include <cstddef>

#include "platform/base/ascii_case.h"
#include "platform/base/codepage437.h"
#include "platform/base/keyboard_layout.h"

namespace orrery {
namespace {

struct WebKey {
  std::string_view code;
  std::uint8_t scan;
};

constexpr std::array<WebKey, 102> web_keys = {{
    {"Escape", 1},        {"Digit1", 2},        {"Digit2", 3},         {"Digit3", 4},
    {"Digit4", 5},        {"Digit5", 6},        {"Digit6", 7},         {"Digit7", 8},
    {"Digit8", 9},        {"Digit9", 10},       {"Digit0", 11},        {"Minus", 12},
    {"Equal", 13},        {"Backspace", 14},    {"Tab", 15},           {"KeyQ", 16},
    {"KeyW", 17},         {"KeyE", 18},         {"KeyR", 19},          {"KeyT", 20},
    {"KeyY", 21},         {"KeyU", 22},         {"KeyI", 23},          {"KeyO", 24},
    {"KeyP", 25},         {"BracketLeft", 26},  {"BracketRight", 27},  {"Enter", 28},
    {"ControlLeft", 29},  {"KeyA", 30},         {"KeyS", 31},          {"KeyD", 32},
    {"KeyF", 33},         {"KeyG", 34},         {"KeyH", 35},          {"KeyJ", 36},
    {"KeyK", 37},         {"KeyL", 38},         {"Semicolon", 39},     {"Quote", 40},
    {"Backquote", 41},    {"ShiftLeft", 42},    {"Backslash", 43},     {"KeyZ", 44},
    {"KeyX", 45},         {"KeyC", 46},         {"KeyV", 47},          {"KeyB", 48},
    {"KeyN", 49},         {"KeyM", 50},         {"Comma", 51},         {"Period", 52},
    {"Slash", 53},        {"ShiftRight", 54},   {"NumpadMultiply", 55}, {"AltLeft", 56},
    {"Space", 57},        {"CapsLock", 58},     {"F1", 59},            {"F2", 60},
    {"F3", 61},           {"F4", 62},           {"F5", 63},            {"F6", 64},
    {"F7", 65},           {"F8", 66},           {"F9", 67},            {"F10", 68},
    {"NumLock", 69},      {"ScrollLock", 70},   {"Numpad7", 71},       {"Numpad8", 72},
    {"Numpad9", 73},      {"NumpadSubtract", 74}, {"Numpad4", 75},     {"Numpad5", 76},
    {"Numpad6", 77},      {"NumpadAdd", 78},    {"Numpad1", 79},       {"Numpad2", 80},
    {"Numpad3", 81},      {"Numpad0", 82},      {"NumpadDecimal", 83}, {"IntlBackslash", 86},
    {"F11", 133},         {"F12", 134},         {"NumpadEnter", 28},   {"ControlRight", 29},
    {"NumpadDivide", 53}, {"AltRight", 56},     {"Home", 71},          {"ArrowUp", 72},
    {"PageUp", 73},       {"ArrowLeft", 75},    {"ArrowRight", 77},    {"End", 79},
    {"ArrowDown", 80},    {"PageDown", 81},     {"Insert", 82},        {"Delete", 83},
    {"IntlRo", 115},      {"IntlYen", 125},
}};

// The modifier keys themselves give the program nothing.
bool is_modifier(std::uint8_t scan) {
  return scan == 29 || scan == 42 || scan == 54 || scan == 56 || scan == 58 || scan == 69 || scan == 70;
}

// The modifiers of a key event as the machine's shift-state byte.
std::uint8_t web_shift_state(bool shift, bool ctrl, bool alt) {
  std::uint8_t state = 0;
  if (shift) state |= shift_left;
  if (ctrl) state |= shift_ctrl;
  if (alt) state |= shift_alt;
  return state;
}

// The keypad's keys that Num Lock turns into digits.
bool is_keypad_key(std::string_view code) {
  return code == "NumpadDecimal" || (code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '0' && code[6] <= '9');
}

// What the layout says the key gives: AltGr types characters, the keypad
// follows Num Lock, and Ctrl with a letter goes by the letter of the
// user's layout.
KeyMeaning meaning_of(std::string_view code, std::string_view key, std::uint8_t scan, std::uint8_t state,
                      const WebModifiers& modifiers) {
  KeyPlace place;
  place.keypad = is_keypad_key(code);
  place.num_lock = modifiers.num_lock;
  place.alt_graph = modifiers.alt_graph;
  if (key.size() == 1) place.layout_letter = ascii_lower(key[0]);
  return layout_key_meaning(scan, state, place);
}

}  // namespace

std::uint8_t scan_code_of(std::string_view code) {
  for (const WebKey& key : web_keys) {
    if (key.code == code) return key.scan;
  }
  return 0;
}

std::optional<KeyPress> web_key_press(std::string_view code, std::string_view key, const WebModifiers& modifiers) {
  const std::uint8_t scan = scan_code_of(code);
  if (scan == 0 || is_modifier(scan)) return std::nullopt;
  const std::uint8_t state = web_shift_state(modifiers.shift, modifiers.ctrl, modifiers.alt);
  const KeyMeaning meaning = meaning_of(code, key, scan, state, modifiers);
  switch (meaning.kind) {
    case KeyMeaning::Kind::nothing:
      return std::nullopt;
    case KeyMeaning::Kind::press:
      return meaning.key;
    case KeyMeaning::Kind::typed_text:
      break;
  }
  std::size_t at = 0;
  const std::optional<char32_t> unicode = next_utf8(key, at);
  // A named key (KeyboardEvent.key "Dead", "Unidentified") or more than one
  // character is no character typed.
  if (!unicode || at != key.size()) return std::nullopt;
  const std::optional<std::uint8_t> ch = unicode_to_cp437(*unicode);
  if (!ch || *ch == 0) return std::nullopt;
  KeyPress press = character_key(*ch);
  press.scan_code = scan;
  press.shift_state = state;
  return press;
}

}  // namespace orrery
