// The keyboard's places as USB HID numbers them, each with the US keyboard's
// scan code. Keys the machine's keyboard lacked (the Windows keys, the
// media keys) have no row.
#include "platform/backends/key_place_table.h"

#include <array>

namespace orrery {
namespace {

// Finds keys in one constant table by walking it from the first row, either by usage number or by
// web code. The row found supplies the scan code that meaning_at passes to the layout lookup. The
// searches return pointers into the table itself, which has static storage, so they stay good for
// the whole run. No state changes here, so calls need no order. The array's count must follow its
// rows: one row too many does not compile, one too few leaves a zero-filled row that usage 0 would
// find.
constexpr std::array<KeyPlaceRow, 103> key_places = {{
    {0x04, "KeyA", 30},           {0x05, "KeyB", 48},           {0x06, "KeyC", 46},
    {0x07, "KeyD", 32},           {0x08, "KeyE", 18},           {0x09, "KeyF", 33},
    {0x0A, "KeyG", 34},           {0x0B, "KeyH", 35},           {0x0C, "KeyI", 23},
    {0x0D, "KeyJ", 36},           {0x0E, "KeyK", 37},           {0x0F, "KeyL", 38},
    {0x10, "KeyM", 50},           {0x11, "KeyN", 49},           {0x12, "KeyO", 24},
    {0x13, "KeyP", 25},           {0x14, "KeyQ", 16},           {0x15, "KeyR", 19},
    {0x16, "KeyS", 31},           {0x17, "KeyT", 20},           {0x18, "KeyU", 22},
    {0x19, "KeyV", 47},           {0x1A, "KeyW", 17},           {0x1B, "KeyX", 45},
    {0x1C, "KeyY", 21},           {0x1D, "KeyZ", 44},
    {0x1E, "Digit1", 2},          {0x1F, "Digit2", 3},          {0x20, "Digit3", 4},
    {0x21, "Digit4", 5},          {0x22, "Digit5", 6},          {0x23, "Digit6", 7},
    {0x24, "Digit7", 8},          {0x25, "Digit8", 9},          {0x26, "Digit9", 10},
    {0x27, "Digit0", 11},
    {0x28, "Enter", 28},          {0x29, "Escape", 1},          {0x2A, "Backspace", 14},
    {0x2B, "Tab", 15},            {0x2C, "Space", 57},          {0x2D, "Minus", 12},
    {0x2E, "Equal", 13},          {0x2F, "BracketLeft", 26},    {0x30, "BracketRight", 27},
    {0x31, "Backslash", 43},      {0x32, "", 43},               {0x33, "Semicolon", 39},
    {0x34, "Quote", 40},          {0x35, "Backquote", 41},      {0x36, "Comma", 51},
    {0x37, "Period", 52},         {0x38, "Slash", 53},          {0x39, "CapsLock", 58},
    {0x3A, "F1", 59},             {0x3B, "F2", 60},             {0x3C, "F3", 61},
    {0x3D, "F4", 62},             {0x3E, "F5", 63},             {0x3F, "F6", 64},
    {0x40, "F7", 65},             {0x41, "F8", 66},             {0x42, "F9", 67},
    {0x43, "F10", 68},            {0x44, "F11", 133},           {0x45, "F12", 134},
    {0x47, "ScrollLock", 70},
    {0x49, "Insert", 82},         {0x4A, "Home", 71},           {0x4B, "PageUp", 73},
    {0x4C, "Delete", 83},         {0x4D, "End", 79},            {0x4E, "PageDown", 81},
    {0x4F, "ArrowRight", 77},     {0x50, "ArrowLeft", 75},      {0x51, "ArrowDown", 80},
    {0x52, "ArrowUp", 72},        {0x53, "NumLock", 69},
    {0x54, "NumpadDivide", 53},   {0x55, "NumpadMultiply", 55}, {0x56, "NumpadSubtract", 74},
    {0x57, "NumpadAdd", 78},      {0x58, "NumpadEnter", 28},
    {0x59, "Numpad1", 79, true},  {0x5A, "Numpad2", 80, true},  {0x5B, "Numpad3", 81, true},
    {0x5C, "Numpad4", 75, true},  {0x5D, "Numpad5", 76, true},  {0x5E, "Numpad6", 77, true},
    {0x5F, "Numpad7", 71, true},  {0x60, "Numpad8", 72, true},  {0x61, "Numpad9", 73, true},
    {0x62, "Numpad0", 82, true},  {0x63, "NumpadDecimal", 83, true},
    {0x64, "IntlBackslash", 86},
    {0x87, "IntlRo", 115},        {0x89, "IntlYen", 125},
    {0xE0, "ControlLeft", 29},    {0xE1, "ShiftLeft", 42},      {0xE2, "AltLeft", 56},
    {0xE4, "ControlRight", 29},   {0xE5, "ShiftRight", 54},     {0xE6, "AltRight", 56},
}};

}  // namespace

// The usage is compared at its full width, so a number beyond 16 bits matches no row instead of
// being cut down to another key's. Gaps such as 0x46 end in nullptr.
const KeyPlaceRow* key_place_of_usage(unsigned usage) {
  for (const KeyPlaceRow& row : key_places) {
    if (row.usage == usage) return &row;
  }
  return nullptr;
}

const KeyPlaceRow* key_place_of_web_code(std::string_view code) {
  // Rows may carry an empty web_code, and an empty argument would match the first of them instead
  // of meaning no key.
  if (code.empty()) return nullptr;
  for (const KeyPlaceRow& row : key_places) {
    if (row.web_code == code) return &row;
  }
  return nullptr;
}

KeyMeaning meaning_at(const KeyPlaceRow& row, std::uint8_t shift_state, KeyPlace place) {
  // The row's flag replaces whatever the caller put in its copy of the place. Home and Numpad7
  // both have scan code 71, so only this flag tells them apart.
  place.keypad = row.keypad;
  return layout_key_meaning(row.scan, shift_state, place);
}

// Left and right Ctrl share 29 and both Alts share 56, while the Shifts differ and need 42 and 54.
bool is_modifier_key(std::uint8_t scan) {
  return scan == 29 || scan == 42 || scan == 54 || scan == 56 || scan == 58 || scan == 69 || scan == 70;
}

// Each modifier sets its own bit, so they combine freely: Shift with Alt gives 1 | 8 = 9, and none
// gives 0.
std::uint8_t shift_state_for(bool shift, bool ctrl, bool alt) {
  std::uint8_t state = 0;
  if (shift) state |= shift_left;
  if (ctrl) state |= shift_ctrl;
  if (alt) state |= shift_alt;
  return state;
}

}  // namespace orrery
