// The same keys pressed in a terminal (the bytes xterm sends for them), in
// a window (SDL's key events and text) and in the page (KeyboardEvent's
// code and key) reach the program as the same key presses: characters,
// scan code and shift state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/terminal/key_decoder.h"
#include "platform/backends/web/web_keys.h"
#include "platform/backends/window/sdl_keys.h"
#include "tests/support/key_text.h"

namespace orrery {
namespace {

using testing::describe_keys;

using testing::chr;
using testing::ext;

// Each row describes one key press four ways: as the bytes a terminal reads, as an SDL event, as a
// page event and as the press that must come out. The three helpers below each turn their part of
// a row into a list of presses, and the test compares every list with the expected press in text
// form. The helpers share nothing but the row, so a mismatch points at a single back end.
struct Case {
  const char* name;
  std::string terminal_bytes;  // as xterm sends them
  const char* web_code;        // KeyboardEvent.code and .key as the page gets them
  const char* web_key;
  // The keycode is the unshifted key even in rows with Shift: Shift+a has SDLK_a here, while
  // web_key is already "A".
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  // SDL's KMOD bits, used for the window and the page. The terminal gets no such field: its bytes
  // must tell the modifiers themselves, as ";5" does for Ctrl or a capital "A" for Shift.
  std::uint16_t modifiers;
  // Read only when the key event answers that text follows, so rows for arrows, function keys and
  // Ctrl or Alt combinations leave it empty.
  const char* window_text;  // the text SDL sends after the key, if any
  KeyPress expected;
};

// In xterm's sequences the number after the semicolon is 1 plus 1 for Shift, 2 for Alt and 4 for
// Ctrl, whereas the expected shift state is 1, 8 and 4. So Ctrl+F8 sends "19;5~" and expects state
// 4, and Alt+Shift+q expects 8 + 1 = 9. Alt+a is written as two literals because a hex escape
// takes in every hex digit after it: "\x1ba" would be read as one character.
const Case cases[] = {
    {"Up", "\x1b[A", "ArrowUp", "ArrowUp", SDL_SCANCODE_UP, SDLK_UP, 0, "", ext(72, 72)},
    {"Down", "\x1b[B", "ArrowDown", "ArrowDown", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, "", ext(80, 80)},
    {"Left", "\x1b[D", "ArrowLeft", "ArrowLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, "", ext(75, 75)},
    {"Right", "\x1b[C", "ArrowRight", "ArrowRight", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, "", ext(77, 77)},
    {"Up, application mode", "\x1bOA", "ArrowUp", "ArrowUp", SDL_SCANCODE_UP, SDLK_UP, 0, "", ext(72, 72)},
    {"Insert", "\x1b[2~", "Insert", "Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, "", ext(82, 82)},
    {"F1", "\x1bOP", "F1", "F1", SDL_SCANCODE_F1, SDLK_F1, 0, "", ext(59, 59)},
    {"F8", "\x1b[19~", "F8", "F8", SDL_SCANCODE_F8, SDLK_F8, 0, "", ext(66, 66)},
    {"Shift+F1", "\x1b[1;2P", "F1", "F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, "", ext(84, 59, 1)},
    {"Shift+F8", "\x1b[19;2~", "F8", "F8", SDL_SCANCODE_F8, SDLK_F8, KMOD_LSHIFT, "", ext(91, 66, 1)},
    {"Ctrl+F8", "\x1b[19;5~", "F8", "F8", SDL_SCANCODE_F8, SDLK_F8, KMOD_LCTRL, "", ext(101, 66, 4)},
    {"Alt+F1", "\x1b[1;3P", "F1", "F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT, "", ext(104, 59, 8)},
    {"Alt+F10", "\x1b[21;3~", "F10", "F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LALT, "", ext(113, 68, 8)},
    {"Shift+F11", "\x1b[23;2~", "F11", "F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_LSHIFT, "", ext(135, 133, 1)},
    {"Ctrl+Left", "\x1b[1;5D", "ArrowLeft", "ArrowLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, "", ext(115, 75, 4)},
    {"Ctrl+Up", "\x1b[1;5A", "ArrowUp", "ArrowUp", SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL, "", ext(141, 72, 4)},
    {"Shift+Up", "\x1b[1;2A", "ArrowUp", "ArrowUp", SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT, "", ext(72, 72, 1)},
    {"Alt+Down", "\x1b[1;3B", "ArrowDown", "ArrowDown", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_LALT, "", ext(160, 80, 8)},
    {"Ctrl+Home", "\x1b[1;5H", "Home", "Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LCTRL, "", ext(119, 71, 4)},
    {"Ctrl+End", "\x1b[1;5F", "End", "End", SDL_SCANCODE_END, SDLK_END, KMOD_LCTRL, "", ext(117, 79, 4)},
    {"Ctrl+PgDn", "\x1b[6;5~", "PageDown", "PageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_LCTRL, "", ext(118, 81, 4)},
    {"Ctrl+Delete", "\x1b[3;5~", "Delete", "Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_LCTRL, "", ext(147, 83, 4)},
    {"Shift+Tab", "\x1b[Z", "Tab", "Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, "", ext(15, 15, 1)},
    {"Tab", "\t", "Tab", "Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, "", chr(9, 15)},
    {"Enter", "\r", "Enter", "Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, "", chr(13, 28)},
    {"Backspace", "\x7f", "Backspace", "Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, "", chr(8, 14)},
    {"Ctrl+a", "\x01", "KeyA", "a", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, "", chr(1, 30, 4)},
    {"Ctrl+z", "\x1a", "KeyZ", "z", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL, "", chr(26, 44, 4)},
    {"Alt+a", "\x1b" "a", "KeyA", "a", SDL_SCANCODE_A, SDLK_a, KMOD_LALT, "", ext(30, 30, 8)},
    {"Alt+Shift+q", "\x1bQ", "KeyQ", "Q", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT | KMOD_LSHIFT, "", ext(16, 16, 9)},
    {"a", "a", "KeyA", "a", SDL_SCANCODE_A, SDLK_a, 0, "a", chr('a', 30)},
    {"Shift+a", "A", "KeyA", "A", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, "A", chr('A', 30, 1)},
    {"Space", " ", "Space", " ", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, " ", chr(' ', 57)},
};

// A new decoder for each row, so bytes left unfinished by one key cannot change how the next is
// read.
std::vector<KeyPress> terminal_keys(const Case& c) {
  KeyDecoder decoder;
  decoder.feed(c.terminal_bytes);
  return decoder.take_keys();
}

// Follows the two steps of SDL input. A key-down event either gives the press at once or says that
// text follows; then the character comes from the text, but the scan code must be carried over
// from the key event, since the text alone does not tell which key was pressed.
std::vector<KeyPress> window_keys(const Case& c) {
  const KeyAction action = key_down_action(c.scancode, c.keycode, c.modifiers);
  if (action.kind == KeyAction::Kind::deliver) return {action.key};
  if (action.kind == KeyAction::Kind::text_follows) {
    return text_keys(c.window_text, action.scan_code, shift_state_of(c.modifiers));
  }
  // A key that is neither delivered nor followed by text gives an empty list, which cannot be the
  // one press a row expects.
  return {};
}

// The page's modifiers are the window's: the test's modifiers name the left
// keys only.
std::vector<KeyPress> page_keys(const Case& c) {
  // The KMOD masks cover the left and right keys together, hence the test against zero. The order
  // is Shift, Ctrl, Alt; the members after these keep their defaults.
  const WebModifiers modifiers{(c.modifiers & KMOD_SHIFT) != 0, (c.modifiers & KMOD_CTRL) != 0,
                               (c.modifiers & KMOD_ALT) != 0};
  const std::optional<KeyPress> press = web_key_press(c.web_code, c.web_key, modifiers);
  if (!press) return {};
  return {*press};
}

// These are expectations rather than assertions, so one back end's mismatch does not hide the
// results of the other two or of later rows.
TEST(KeysInEveryBackEnd, TheSameKeyGivesTheSameCodes) {
  for (const Case& c : cases) {
    const std::string want = describe_keys({c.expected});
    EXPECT_EQ(describe_keys(terminal_keys(c)), want) << c.name << " in the terminal";
    EXPECT_EQ(describe_keys(window_keys(c)), want) << c.name << " in the window";
    EXPECT_EQ(describe_keys(page_keys(c)), want) << c.name << " in the page";
  }
}

}  // namespace
}  // namespace orrery
