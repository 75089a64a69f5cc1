// The page's keys: KeyboardEvent.code and .key with the event's modifiers,
// as the key presses the programs get.
#include <gtest/gtest.h>

#include "platform/backends/web/web_keys.h"
#include "tests/support/key_text.h"

namespace {

using orrery::KeyPress;
using orrery::WebModifiers;

// Runs a table of browser key events through web_key_press and compares each result with the key
// press a program should get. The rows are built by press for a plain character and by extended
// for a key without one. Both sides are turned to text by describe_keys before they are compared,
// so a failure shows readable keys.
struct Case {
  const char* code;
  const char* key;
  WebModifiers modifiers;
  // Empty for an event that must give no key press, such as Shift alone or a dead key.
  std::optional<KeyPress> expected;
};

KeyPress press(std::string chars, std::uint8_t scan, std::uint8_t shift = 0) { return KeyPress{chars, scan, shift}; }
// The braces make a string of two characters, a zero and then the code; a plain C string would end
// at the zero. Shift+F8 gives 0, 91 with scan code 66.
KeyPress extended(int code, std::uint8_t scan, std::uint8_t shift = 0) {
  return KeyPress{std::string{'\0', static_cast<char>(code)}, scan, shift};
}

TEST(WebKeys, CodesGiveTheKeysOfTheMachinesKeyboard) {
  const WebModifiers none;
  const WebModifiers shift{true};
  const WebModifiers ctrl{false, true};
  const WebModifiers alt{false, false, true};
  const WebModifiers num_lock{false, false, false, false, true};
  const Case cases[] = {
      {"Space", " ", none, press(" ", 57)},
      {"Escape", "Escape", none, press("\x1b", 1)},
      {"Enter", "Enter", none, press("\r", 28)},
      {"NumpadEnter", "Enter", none, press("\r", 28)},
      {"Backspace", "Backspace", none, press("\b", 14)},
      {"Tab", "Tab", none, press("\t", 15)},
      {"Tab", "Tab", shift, extended(15, 15, 1)},
      {"ArrowUp", "ArrowUp", none, extended(72, 72)},
      {"Insert", "Insert", none, extended(82, 82)},
      {"F8", "F8", shift, extended(91, 66, 1)},
      {"F1", "F1", none, extended(59, 59)},
      {"KeyA", "A", shift, press("A", 30, 1)},
      {"KeyA", "q", none, press("q", 30)},            // a French keyboard's A key types q
      {"Digit2", "\xc3\xa9", none, press("\x82", 3)},  // and its 2 key types é, 130 in code page 437
      {"KeyQ", "a", ctrl, press("\x01", 16, 4)},      // Ctrl goes by the layout's letter
      {"KeyX", "x", alt, extended(45, 45, 8)},
      {"Numpad7", "7", num_lock, press("7", 71)},
      {"Numpad7", "Home", none, extended(71, 71)},
      {"ShiftLeft", "Shift", shift, std::nullopt},
      {"KeyA", "\xe2\x82\xac", none, std::nullopt},  // the euro sign: code page 437 lacks it
      {"KeyA", "Dead", none, std::nullopt},
      {"LaunchMail", "LaunchMail", none, std::nullopt},
      // A phone's keyboard: characters with no key's place, as the US keyboard types them.
      {"", "7", none, press("7", 8)},
      {"", "/", none, press("/", 53)},
      {"", "?", none, press("?", 53, 1)},
      {"Unidentified", "W", none, press("W", 17, 1)},
      {"", "\xc3\xa9", none, press("\x82", 0)},
      {"", "Unidentified", none, std::nullopt},
      {"", "ab", none, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = orrery::web_key_press(c.code, c.key, c.modifiers);
    const std::string what = std::string(c.code) + " \"" + c.key + "\"";
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << what;
    if (got) {
      EXPECT_EQ(orrery::testing::describe_keys({*got}), orrery::testing::describe_keys({*c.expected})) << what;
    }
  }
}

}  // namespace
