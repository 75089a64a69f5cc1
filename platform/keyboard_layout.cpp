// The US layout as a table of the characters on each key, unshifted and
// shifted; Ctrl with a letter gives the control characters 1 to 26.
#include "platform/keyboard_layout.h"

#include <array>
#include <string_view>

namespace orrery {
namespace {

struct KeyCaps {
  std::uint8_t scan_code;
  char plain;
  char shifted;
};

// Each character stands in the table once, so the order of the rows does not affect a search. Esc,
// Backspace, Tab, Enter and Space are not here; character_key handles them first.
constexpr std::array<KeyCaps, 47> key_caps = {{
    {2, '1', '!'},  {3, '2', '@'},  {4, '3', '#'},   {5, '4', '$'},  {6, '5', '%'},
    {7, '6', '^'},  {8, '7', '&'},  {9, '8', '*'},   {10, '9', '('}, {11, '0', ')'},
    {12, '-', '_'}, {13, '=', '+'}, {16, 'q', 'Q'},  {17, 'w', 'W'}, {18, 'e', 'E'},
    {19, 'r', 'R'}, {20, 't', 'T'}, {21, 'y', 'Y'},  {22, 'u', 'U'}, {23, 'i', 'I'},
    {24, 'o', 'O'}, {25, 'p', 'P'}, {26, '[', '{'},  {27, ']', '}'}, {30, 'a', 'A'},
    {31, 's', 'S'}, {32, 'd', 'D'}, {33, 'f', 'F'},  {34, 'g', 'G'}, {35, 'h', 'H'},
    {36, 'j', 'J'}, {37, 'k', 'K'}, {38, 'l', 'L'},  {39, ';', ':'}, {40, '\'', '"'},
    {41, '`', '~'}, {43, '\\', '|'}, {44, 'z', 'Z'}, {45, 'x', 'X'}, {46, 'c', 'C'},
    {47, 'v', 'V'}, {48, 'b', 'B'}, {49, 'n', 'N'},  {50, 'm', 'M'}, {51, ',', '<'},
    {52, '.', '>'}, {53, '/', '?'},
}};

}  // namespace

KeyPress character_key(std::uint8_t ch) {
  KeyPress key{Text(1, static_cast<char>(ch)), 0, 0};
  switch (ch) {
    case 27: key.scan_code = scan::esc; return key;
    case 8: key.scan_code = scan::backspace; return key;
    case 9: key.scan_code = scan::tab; return key;
    case 13: key.scan_code = scan::enter; return key;
    case 32: key.scan_code = scan::space; return key;
    default: break;
  }
  for (const KeyCaps& caps : key_caps) {
    if (static_cast<std::uint8_t>(caps.plain) == ch) {
      key.scan_code = caps.scan_code;
      return key;
    }
    if (static_cast<std::uint8_t>(caps.shifted) == ch) {
      key.scan_code = caps.scan_code;
      key.shift_state = shift_left;
      return key;
    }
  }
  if (ch >= 1 && ch <= 26) {  // Ctrl and a letter
    // Character 3 becomes 'c', whose row gives scan code 46. The letter is found in the table, so
    // the call goes one level deep. The key's text stays character 3; only the scan code is
    // borrowed.
    const KeyPress letter = character_key(static_cast<std::uint8_t>('a' + ch - 1));
    key.scan_code = letter.scan_code;
    key.shift_state = shift_ctrl;
  }
  // A character on no key, such as 200, keeps its text with scan code 0 and no shift.
  return key;
}

KeyPress extended_key(std::uint8_t scan_code) {
  // The text is two characters, a null and the scan code, so its length tells it from the single
  // character of character_key.
  return KeyPress{Text{'\0', static_cast<char>(scan_code)}, scan_code, 0};
}

}  // namespace orrery
