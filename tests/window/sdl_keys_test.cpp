// The key table: SDL's key events as the programs must see them, by scan
// code, character and shift state.
#include <gtest/gtest.h>

#include <string>

#include "platform/backends/window/sdl_keys.h"
#include "tests/support/key_text.h"

namespace orrery {
namespace {

using Kind = KeyAction::Kind;

using testing::chr;
using testing::describe_keys;
using testing::ext;

TEST(SdlKeys, KeysGoingDown) {
  const struct {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    std::uint16_t modifiers;
    Kind kind;
    KeyPress key;         // for deliver
    int text_scan = 0;    // for text_follows
  } cases[] = {
      {"Up", SDL_SCANCODE_UP, SDLK_UP, 0, Kind::deliver, ext(72, 72)},
      {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, Kind::deliver, ext(80, 80)},
      {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, Kind::deliver, ext(75, 75)},
      {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, Kind::deliver, ext(77, 77)},
      {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, Kind::deliver, ext(82, 82)},
      {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, Kind::deliver, ext(83, 83)},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, Kind::deliver, ext(81, 81)},
      {"Ctrl+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, Kind::deliver, ext(115, 75, 4)},
      {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, Kind::deliver, chr(8, 14)},
      {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, Kind::deliver, chr(27, 1)},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, Kind::deliver, chr(13, 28)},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, Kind::deliver, chr(13, 28)},
      {"Ctrl+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RCTRL, Kind::deliver, chr(10, 28, 4)},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, Kind::deliver, chr(9, 15)},
      {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, Kind::deliver, ext(15, 15, 1)},
      {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, Kind::deliver, ext(59, 59)},
      {"F10", SDL_SCANCODE_F10, SDLK_F10, 0, Kind::deliver, ext(68, 68)},
      {"Shift+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_RSHIFT, Kind::deliver, ext(84, 59, 1)},
      {"Alt+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LALT, Kind::deliver, ext(113, 68, 8)},
      {"F11", SDL_SCANCODE_F11, SDLK_F11, 0, Kind::deliver, ext(133, 133)},
      {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, Kind::text_follows, {}, 57},
      {"a", SDL_SCANCODE_A, SDLK_a, 0, Kind::text_follows, {}, 30},
      {"Shift+a", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, Kind::text_follows, {}, 30},
      {"AltGr+e", SDL_SCANCODE_E, SDLK_e, KMOD_RALT, Kind::text_follows, {}, 18},
      {"Ctrl+a", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, Kind::deliver, chr(1, 30, 4)},
      // A layout with its letters elsewhere: Ctrl goes by the letter, the
      // scan code by the key.
      {"Ctrl+a on the Q key", SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, Kind::deliver, chr(1, 16, 4)},
      {"Ctrl+[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_LCTRL, Kind::deliver, chr(27, 26, 4)},
      {"Ctrl+2", SDL_SCANCODE_2, SDLK_2, KMOD_LCTRL, Kind::deliver, ext(3, 3, 4)},
      {"Ctrl+6", SDL_SCANCODE_6, SDLK_6, KMOD_LCTRL, Kind::deliver, chr(30, 7, 4)},
      {"Alt+a", SDL_SCANCODE_A, SDLK_a, KMOD_LALT, Kind::deliver, ext(30, 30, 8)},
      {"Alt+1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, Kind::deliver, ext(120, 2, 8)},
      {"keypad 8, Num Lock off", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, Kind::deliver, ext(72, 72)},
      {"keypad 8, Num Lock on", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, Kind::text_follows, {}, 72},
      {"keypad 5, Num Lock off", SDL_SCANCODE_KP_5, SDLK_KP_5, 0, Kind::none, {}},
      {"Ctrl+c", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, Kind::end_run, {}},
      {"Ctrl+Break", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_RCTRL, Kind::end_run, {}},
      {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, Kind::fullscreen, {}},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, 0, Kind::screenshot, {}},
      {"Shift+F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_LSHIFT, Kind::none, {}},
      {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, Kind::none, {}},
  };
  for (const auto& c : cases) {
    const KeyAction action = key_down_action(c.scancode, c.keycode, c.modifiers);
    EXPECT_EQ(action.kind, c.kind) << c.name;
    if (c.kind == Kind::deliver) {
      EXPECT_EQ(action.key, c.key) << c.name << ": got " << describe_keys({action.key}) << ", want "
                                   << describe_keys({c.key});
    }
    if (c.kind == Kind::text_follows) {
      EXPECT_EQ(action.scan_code, c.text_scan) << c.name;
      EXPECT_FALSE(action.swallow_text) << c.name;
    }
  }
}

// Alt with a letter is taken at the key; the text SDL also sends for that
// press must not type the letter again. Keys that type nothing must not
// swallow the text of the next press (a character typed through a key the
// table does not know).
TEST(SdlKeys, TextOfAPressTakenWholeIsSwallowed) {
  EXPECT_TRUE(key_down_action(SDL_SCANCODE_A, SDLK_a, KMOD_LALT).swallow_text);
  EXPECT_TRUE(key_down_action(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL).swallow_text);
  EXPECT_FALSE(key_down_action(SDL_SCANCODE_RETURN, SDLK_RETURN, 0).swallow_text);
  EXPECT_FALSE(key_down_action(SDL_SCANCODE_UP, SDLK_UP, 0).swallow_text);
  EXPECT_FALSE(key_down_action(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT).swallow_text);
}

TEST(SdlKeys, ShiftStateLeavesTheLocksOut) {
  EXPECT_EQ(shift_state_of(KMOD_LSHIFT), 1);
  EXPECT_EQ(shift_state_of(KMOD_RSHIFT), 1);
  EXPECT_EQ(shift_state_of(KMOD_LCTRL | KMOD_RALT), 12);
  EXPECT_EQ(shift_state_of(KMOD_NUM | KMOD_CAPS), 0);
}

TEST(SdlKeys, TypedTextInCodePage437) {
  const struct {
    const char* text;
    int scan;
    int shift;
    std::vector<KeyPress> keys;
  } cases[] = {
      {"a", 30, 0, {chr('a', 30)}},
      {"A", 30, 1, {chr('A', 30, 1)}},
      {" ", 57, 0, {chr(' ', 57)}},
      // The scan code is the key's, even where the US keyboard has the
      // character elsewhere (a z typed on the Y key of another layout).
      {"z", 21, 0, {chr('z', 21)}},
      // No key of the event: the US keyboard's key for the character.
      {"q", 0, 0, {chr('q', 16)}},
      {"\xC3\xA9", 0, 0, {chr(130, 0)}},     // e acute
      {"\xC2\xBD", 0, 0, {chr(171, 0)}},     // one half
      {"\xE2\x82\xAC", 0, 0, {}},             // the euro sign: not in the code page
      {"ab", 30, 0, {chr('a', 30), chr('b', 48)}},
  };
  for (const auto& c : cases) {
    const std::vector<KeyPress> keys =
        text_keys(c.text, static_cast<std::uint8_t>(c.scan), static_cast<std::uint8_t>(c.shift));
    ASSERT_EQ(keys.size(), c.keys.size()) << c.text;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(keys[i], c.keys[i]) << c.text << " key " << i << ": got " << describe_keys({keys[i]});
    }
  }
}

}  // namespace
}  // namespace orrery
