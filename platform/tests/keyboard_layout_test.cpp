// What keys give by scan code and shift state, where no back end of today
// reaches: the right Shift bit, unknown scan codes, the keypad's other keys.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/keyboard_layout.h"

namespace orrery {
namespace {

using Kind = KeyMeaning::Kind;

// Flattens a meaning into one line, so that a table row checks kind, characters, scan code and
// shift state in a single comparison. Characters come out as decimal byte values, which makes the
// leading 0 of an extended key visible: Shift+F12 reads "press 0 136 scan 134 shift 1".
std::string describe(const KeyMeaning& meaning) {
  std::string out = meaning.kind == Kind::press ? "press" : meaning.kind == Kind::typed_text ? "text" : "nothing";
  // A meaning of nothing is compared by its kind alone; whatever its key holds does not count.
  if (meaning.kind == Kind::nothing) return out;
  // Without the cast, a code above 127 such as 136 would print as a negative number where char is
  // signed.
  for (const char c : meaning.key.chars) out += " " + std::to_string(static_cast<unsigned char>(c));
  return out + " scan " + std::to_string(meaning.key.scan_code) + " shift " + std::to_string(meaning.key.shift_state);
}

// The "text" rows show no character, only scan code and shift state. The state comes back as it
// was passed in: Ctrl is 4 and Alt is 8, so Ctrl+Alt gives 12.
TEST(KeyboardLayout, WhatKeysGive) {
  const struct {
    const char* name;
    KeyMeaning meaning;
    const char* expected;
  } cases[] = {
      {"right Shift+F8", key_meaning(66, 0x02), "press 0 91 scan 66 shift 2"},
      {"right Shift+Tab", key_meaning(15, 0x02), "press 0 15 scan 15 shift 2"},
      {"Shift+F12", key_meaning(134, shift_left), "press 0 136 scan 134 shift 1"},
      {"Ctrl+Alt+F1: Alt wins", key_meaning(59, shift_ctrl | shift_alt), "press 0 104 scan 59 shift 12"},
      {"a", key_meaning(30, 0), "text scan 30 shift 0"},
      {"Ctrl+Alt+a", key_meaning(30, shift_ctrl | shift_alt), "text scan 30 shift 12"},
      {"Ctrl+;", key_meaning(39, shift_ctrl), "nothing"},
      {"Alt+Esc", key_meaning(1, shift_alt), "nothing"},
      {"scan code 0", key_meaning(0, 0), "nothing"},
      {"scan code 200", key_meaning(200, 0), "nothing"},
      {"keypad -, Num Lock on", keypad_key_meaning(74, 0, true), "text scan 74 shift 0"},
      {"keypad Enter, Num Lock on", keypad_key_meaning(28, 0, true), "press 13 scan 28 shift 0"},
      {"keypad 7, Num Lock on, Shift", keypad_key_meaning(71, shift_left, true), "press 0 71 scan 71 shift 1"},
      {"keypad 7, Alt", keypad_key_meaning(71, shift_alt, false), "nothing"},
      {"AltGr+q", altgr_key_meaning(16, shift_alt), "text scan 16 shift 8"},
      {"AltGr+F1", altgr_key_meaning(59, shift_alt), "press 0 104 scan 59 shift 8"},
      {"Ctrl+A on the Q key", ctrl_letter_meaning('A', 16, shift_ctrl), "press 1 scan 16 shift 4"},
      {"Ctrl and no letter", ctrl_letter_meaning('1', 2, shift_ctrl), "nothing"},
  };
  for (const auto& c : cases) EXPECT_EQ(describe(c.meaning), c.expected) << c.name;
}

}  // namespace
}  // namespace orrery
