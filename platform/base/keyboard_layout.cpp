// The keyboard as one table: every key of the US keyboard by its scan code,
// with what it gives alone and with Shift, Ctrl and Alt, as the machine's
// keyboard services hand it to programs.
#include "platform/base/keyboard_layout.h"

#include <utility>

#include "platform/base/ascii_case.h"

namespace orrery {
namespace {

enum class KeyKind : std::uint8_t {
  character,  // types a character of the user's layout; the US one is in the table
  control,    // Esc, Backspace, Tab, Enter: one fixed character
  extended,   // function, editing and cursor keys: NUL and a code
};

// For a character key: `normal` and `shift` are the US characters (0: none,
// the key is not on the US keyboard or only on its keypad), `ctrl` the
// character with Ctrl, `alt` the extended code with Alt. For a control key:
// `normal` and `ctrl` are characters, `shift` an extended code. For an
// extended key all four are the codes after NUL. A 0 gives nothing, except
// a 0 `shift`, which gives what the key gives alone.
struct KeyRow {
  std::uint8_t scan_code;
  KeyKind kind;
  std::uint8_t normal;
  std::uint8_t shift;
  std::uint8_t ctrl;
  std::uint8_t alt;
};

constexpr KeyKind C = KeyKind::character;
constexpr KeyKind T = KeyKind::control;
constexpr KeyKind E = KeyKind::extended;

constexpr KeyRow key_rows[] = {
    {1, T, 27, 0, 27, 0},      {2, C, '1', '!', 0, 120},   {3, C, '2', '@', 0, 121},
    {4, C, '3', '#', 0, 122},  {5, C, '4', '$', 0, 123},   {6, C, '5', '%', 0, 124},
    {7, C, '6', '^', 30, 125}, {8, C, '7', '&', 0, 126},   {9, C, '8', '*', 0, 127},
    {10, C, '9', '(', 0, 128}, {11, C, '0', ')', 0, 129},  {12, C, '-', '_', 31, 130},
    {13, C, '=', '+', 0, 131}, {14, T, 8, 0, 127, 0},      {15, T, 9, 15, 0, 0},
    {16, C, 'q', 'Q', 17, 16}, {17, C, 'w', 'W', 23, 17},  {18, C, 'e', 'E', 5, 18},
    {19, C, 'r', 'R', 18, 19}, {20, C, 't', 'T', 20, 20},  {21, C, 'y', 'Y', 25, 21},
    {22, C, 'u', 'U', 21, 22}, {23, C, 'i', 'I', 9, 23},   {24, C, 'o', 'O', 15, 24},
    {25, C, 'p', 'P', 16, 25}, {26, C, '[', '{', 27, 0},   {27, C, ']', '}', 29, 0},
    {28, T, 13, 0, 10, 0},     {30, C, 'a', 'A', 1, 30},   {31, C, 's', 'S', 19, 31},
    {32, C, 'd', 'D', 4, 32},  {33, C, 'f', 'F', 6, 33},   {34, C, 'g', 'G', 7, 34},
    {35, C, 'h', 'H', 8, 35},  {36, C, 'j', 'J', 10, 36},  {37, C, 'k', 'K', 11, 37},
    {38, C, 'l', 'L', 12, 38}, {39, C, ';', ':', 0, 0},    {40, C, '\'', '"', 0, 0},
    {41, C, '`', '~', 0, 0},   {43, C, '\\', '|', 28, 0},  {44, C, 'z', 'Z', 26, 44},
    {45, C, 'x', 'X', 24, 45}, {46, C, 'c', 'C', 3, 46},   {47, C, 'v', 'V', 22, 47},
    {48, C, 'b', 'B', 2, 48},  {49, C, 'n', 'N', 14, 49},  {50, C, 'm', 'M', 13, 50},
    {51, C, ',', '<', 0, 0},   {52, C, '.', '>', 0, 0},    {53, C, '/', '?', 0, 0},
    {55, C, 0, 0, 0, 0},  // keypad *
    {57, C, ' ', ' ', 32, 0},
    {59, E, 59, 84, 94, 104},  {60, E, 60, 85, 95, 105},   {61, E, 61, 86, 96, 106},
    {62, E, 62, 87, 97, 107},  {63, E, 63, 88, 98, 108},   {64, E, 64, 89, 99, 109},
    {65, E, 65, 90, 100, 110}, {66, E, 66, 91, 101, 111},  {67, E, 67, 92, 102, 112},
    {68, E, 68, 93, 103, 113},
    {71, E, 71, 0, 119, 151},  // Home, keypad 7
    {72, E, 72, 0, 141, 152},  // Up, keypad 8
    {73, E, 73, 0, 132, 153},  // PgUp, keypad 9
    {74, C, 0, 0, 0, 0},       // keypad -
    {75, E, 75, 0, 115, 155},  // Left, keypad 4
    {76, E, 0, 0, 0, 0},       // keypad 5
    {77, E, 77, 0, 116, 157},  // Right, keypad 6
    {78, C, 0, 0, 0, 0},       // keypad +
    {79, E, 79, 0, 117, 159},  // End, keypad 1
    {80, E, 80, 0, 145, 160},  // Down, keypad 2
    {81, E, 81, 0, 118, 161},  // PgDn, keypad 3
    {82, E, 82, 0, 146, 162},  // Insert, keypad 0
    {83, E, 83, 0, 147, 163},  // Delete, keypad .
    {86, C, 0, 0, 0, 0},       // the key beside the left Shift on other keyboards
    {133, E, 133, 135, 137, 139},  // F11
    {134, E, 134, 136, 138, 140},  // F12
};

constexpr std::uint8_t shift_either = 0x03;

const KeyRow* find_row(std::uint8_t scan_code) {
  for (const KeyRow& row : key_rows) {
    if (row.scan_code == scan_code) return &row;
  }
  return nullptr;
}

KeyMeaning pressed(Text chars, std::uint8_t scan_code, std::uint8_t shift_state) {
  return KeyMeaning{KeyMeaning::Kind::press, KeyPress{std::move(chars), scan_code, shift_state}};
}

KeyMeaning extended(std::uint8_t code, std::uint8_t scan_code, std::uint8_t shift_state) {
  if (code == 0) return {};
  return pressed(Text{'\0', static_cast<char>(code)}, scan_code, shift_state);
}

KeyMeaning character(std::uint8_t ch, std::uint8_t scan_code, std::uint8_t shift_state) {
  if (ch == 0) return {};
  return pressed(Text(1, static_cast<char>(ch)), scan_code, shift_state);
}

KeyMeaning typed_text(std::uint8_t scan_code, std::uint8_t shift_state) {
  return KeyMeaning{KeyMeaning::Kind::typed_text, KeyPress{Text{}, scan_code, shift_state}};
}

}  // namespace

KeyPress character_key(std::uint8_t ch) {
  KeyPress key{Text(1, static_cast<char>(ch)), 0, 0};
  if (ch == 0) return key;
  for (const KeyRow& row : key_rows) {
    if (row.kind == KeyKind::control && row.normal == ch) {
      key.scan_code = row.scan_code;
      return key;
    }
  }
  for (const KeyRow& row : key_rows) {
    if (row.kind != KeyKind::character) continue;
    if (row.normal == ch) {
      key.scan_code = row.scan_code;
      return key;
    }
    if (row.shift == ch) {
      key.scan_code = row.scan_code;
      key.shift_state = shift_left;
      return key;
    }
  }
  if (ch >= 1 && ch <= 26) {  // Ctrl and a letter
    const KeyPress letter = character_key(static_cast<std::uint8_t>('a' + ch - 1));
    key.scan_code = letter.scan_code;
    key.shift_state = shift_ctrl;
  }
  return key;
}

KeyPress extended_key(std::uint8_t scan_code) {
  return KeyPress{Text{'\0', static_cast<char>(scan_code)}, scan_code, 0};
}

KeyMeaning key_meaning(std::uint8_t scan_code, std::uint8_t shift_state) {
  const KeyRow* row = find_row(scan_code);
  if (row == nullptr) return {};
  const bool shift = (shift_state & shift_either) != 0;
  const bool ctrl = (shift_state & shift_ctrl) != 0;
  const bool alt = (shift_state & shift_alt) != 0;
  switch (row->kind) {
    case KeyKind::character:
      if (ctrl && !alt) {
        // Ctrl+2 is Ctrl+@, the character NUL, which the keyboard services
        // hand over as NUL and the key's scan code, like an extended key.
        if (scan_code == 3) return extended(scan_code, scan_code, shift_state);
        return character(row->ctrl, scan_code, shift_state);
      }
      if (alt && !ctrl) return extended(row->alt, scan_code, shift_state);
      return typed_text(scan_code, shift_state);
    case KeyKind::control:
      if (alt) return {};
      if (ctrl) return character(row->ctrl, scan_code, shift_state);
      if (shift && row->shift != 0) return extended(row->shift, scan_code, shift_state);
      return character(row->normal, scan_code, shift_state);
    case KeyKind::extended:
      if (alt) return extended(row->alt, scan_code, shift_state);
      if (ctrl) return extended(row->ctrl, scan_code, shift_state);
      if (shift && row->shift != 0) return extended(row->shift, scan_code, shift_state);
      return extended(row->normal, scan_code, shift_state);
  }
  return {};
}

KeyMeaning keypad_key_meaning(std::uint8_t scan_code, std::uint8_t shift_state, bool num_lock) {
  const KeyRow* row = find_row(scan_code);
  const bool digit_key = row != nullptr && row->kind == KeyKind::extended && scan_code >= scan::home &&
                         scan_code <= scan::del;
  if (!digit_key) return key_meaning(scan_code, shift_state);
  if (num_lock && (shift_state & (shift_either | shift_ctrl | shift_alt)) == 0) {
    return typed_text(scan_code, shift_state);
  }
  // Alt with the keypad's digits makes a character by its code, not a key.
  if ((shift_state & shift_alt) != 0) return {};
  return key_meaning(scan_code, shift_state);
}

KeyMeaning altgr_key_meaning(std::uint8_t scan_code, std::uint8_t shift_state) {
  const KeyRow* row = find_row(scan_code);
  if (row != nullptr && row->kind == KeyKind::character) return typed_text(scan_code, shift_state);
  return key_meaning(scan_code, static_cast<std::uint8_t>(shift_state | shift_alt));
}

KeyMeaning ctrl_letter_meaning(char letter, std::uint8_t scan_code, std::uint8_t shift_state) {
  const char lower = ascii_lower(letter);
  if (lower < 'a' || lower > 'z') return {};
  KeyMeaning meaning = key_meaning(character_key(static_cast<std::uint8_t>(lower)).scan_code, shift_state);
  meaning.key.scan_code = scan_code;
  return meaning;
}

KeyMeaning layout_key_meaning(std::uint8_t scan_code, std::uint8_t shift_state, const KeyPlace& place) {
  if (place.keypad) return keypad_key_meaning(scan_code, shift_state, place.num_lock);
  if (place.alt_graph) return altgr_key_meaning(scan_code, shift_state);
  const bool ctrl_alone = (shift_state & shift_ctrl) != 0 && (shift_state & shift_alt) == 0;
  if (ctrl_alone && place.layout_letter >= 'a' && place.layout_letter <= 'z' &&
      key_meaning(scan_code, 0).kind == KeyMeaning::Kind::typed_text) {
    return ctrl_letter_meaning(place.layout_letter, scan_code, shift_state);
  }
  return key_meaning(scan_code, shift_state);
}

}  // namespace orrery
