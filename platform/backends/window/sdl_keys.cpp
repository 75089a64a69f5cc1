// SDL's keys by their place on the keyboard (SDL's scancode), with the scan
// code the machine's keyboard sends for the key there; what each key gives
// in a shift state is the keyboard layout's. The window's own keys (Alt+Enter,
// F12, Ctrl-C) are taken here.
#include "platform/backends/window/sdl_keys.h"

#include "platform/base/codepage437.h"
#include "platform/base/keyboard_layout.h"

namespace orrery {
namespace {

struct SdlKey {
  SDL_Scancode sdl;
  std::uint8_t scan;
  bool keypad = false;  // a key that Num Lock turns into a digit of the keypad
};

constexpr SdlKey key_table[] = {
    {SDL_SCANCODE_ESCAPE, 1},        {SDL_SCANCODE_1, 2},           {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},             {SDL_SCANCODE_4, 5},           {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},             {SDL_SCANCODE_7, 8},           {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},            {SDL_SCANCODE_0, 11},          {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},       {SDL_SCANCODE_BACKSPACE, 14},  {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},            {SDL_SCANCODE_W, 17},          {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},            {SDL_SCANCODE_T, 20},          {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},            {SDL_SCANCODE_I, 23},          {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},            {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},       {SDL_SCANCODE_A, 30},          {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32},            {SDL_SCANCODE_F, 33},          {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},            {SDL_SCANCODE_J, 36},          {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},            {SDL_SCANCODE_SEMICOLON, 39},  {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},        {SDL_SCANCODE_BACKSLASH, 43},  {SDL_SCANCODE_NONUSHASH, 43},
    {SDL_SCANCODE_Z, 44},            {SDL_SCANCODE_X, 45},          {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47},            {SDL_SCANCODE_B, 48},          {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50},            {SDL_SCANCODE_COMMA, 51},      {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},        {SDL_SCANCODE_SPACE, 57},      {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_F1, 59},           {SDL_SCANCODE_F2, 60},         {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},           {SDL_SCANCODE_F5, 63},         {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},           {SDL_SCANCODE_F8, 66},         {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},          {SDL_SCANCODE_F11, 133},
    {SDL_SCANCODE_HOME, 71},         {SDL_SCANCODE_UP, 72},         {SDL_SCANCODE_PAGEUP, 73},
    {SDL_SCANCODE_LEFT, 75},         {SDL_SCANCODE_RIGHT, 77},      {SDL_SCANCODE_END, 79},
    {SDL_SCANCODE_DOWN, 80},         {SDL_SCANCODE_PAGEDOWN, 81},   {SDL_SCANCODE_INSERT, 82},
    {SDL_SCANCODE_DELETE, 83},
    {SDL_SCANCODE_KP_DIVIDE, 53},         {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_KP_MINUS, 74},          {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_ENTER, 28},          {SDL_SCANCODE_KP_7, 71, true},
    {SDL_SCANCODE_KP_8, 72, true},        {SDL_SCANCODE_KP_9, 73, true},
    {SDL_SCANCODE_KP_4, 75, true},        {SDL_SCANCODE_KP_5, 76, true},
    {SDL_SCANCODE_KP_6, 77, true},        {SDL_SCANCODE_KP_1, 79, true},
    {SDL_SCANCODE_KP_2, 80, true},        {SDL_SCANCODE_KP_3, 81, true},
    {SDL_SCANCODE_KP_0, 82, true},        {SDL_SCANCODE_KP_PERIOD, 83, true},
};

const SdlKey* find_key(SDL_Scancode scancode) {
  for (const SdlKey& key : key_table) {
    if (key.sdl == scancode) return &key;
  }
  return nullptr;
}

KeyAction only(KeyAction::Kind kind) {
  KeyAction action;
  action.kind = kind;
  return action;
}

// What the layout says the key gives, with the modifiers as SDL has them:
// the right Alt alone is AltGr, and Ctrl with a letter goes by the letter
// of the user's layout.
KeyMeaning meaning_of(const SdlKey& key, SDL_Keycode keycode, std::uint16_t modifiers) {
  KeyPlace place;
  place.keypad = key.keypad;
  place.num_lock = (modifiers & KMOD_NUM) != 0;
  place.alt_graph = (modifiers & KMOD_RALT) != 0 && (modifiers & KMOD_LALT) == 0;
  if (keycode >= SDLK_a && keycode <= SDLK_z) place.layout_letter = static_cast<char>(keycode);
  return layout_key_meaning(key.scan, shift_state_of(modifiers), place);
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
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;

  if (ctrl && !alt && (keycode == SDLK_c || scancode == SDL_SCANCODE_PAUSE)) return only(KeyAction::Kind::end_run);
  if (alt && (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER)) {
    return only(KeyAction::Kind::fullscreen);
  }
  if (scancode == SDL_SCANCODE_F12 && shift_state_of(modifiers) == 0) return only(KeyAction::Kind::screenshot);

  const SdlKey* key = find_key(scancode);
  if (key == nullptr) return {};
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
