// The key script parser: every kind of token, the times of keys and snaps,
// and the messages for scripts it refuses.
#include "platform/backends/headless/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/failure.h"

namespace orrery {
namespace {

// Feeds script texts to the parser and checks the keys, times, snaps and refusal messages that
// come back. The small builders here make expected key presses, while two helpers strip the times
// from a parsed script and print keys as numbers for failure output. Most tests walk a table of
// cases, so a new token or message needs only a new row. The last test goes through the reader
// that takes a path instead of a text.
KeyPress key(std::string chars, std::uint8_t scan_code, std::uint8_t shift_state = 0) {
  return KeyPress{std::move(chars), scan_code, shift_state};
}

// An extended key carries two characters, a zero byte and then the code, and repeats the code as
// its scan code: ext(72) holds the bytes 0 and 72 with scan code 72.
KeyPress ext(std::uint8_t code) { return key(std::string{'\0', static_cast<char>(code)}, code); }

// Drops the times, so token cases compare the key presses and their order alone.
std::vector<KeyPress> keys_of(const KeyScript& script) {
  std::vector<KeyPress> keys;
  for (const ScriptKey& k : script.keys) keys.push_back(k.key);
  return keys;
}

std::string describe(const std::vector<KeyPress>& keys) {
  std::string text;
  for (const KeyPress& k : keys) {
    text += "[";
    // Bytes are printed as numbers because many are zero or control codes; the unsigned cast makes
    // \xff read 255 rather than -1.
    for (char c : k.chars) text += std::to_string(static_cast<unsigned char>(c)) + " ";
    text += "scan " + std::to_string(k.scan_code) + " shift " + std::to_string(k.shift_state) + "] ";
  }
  return text;
}

TEST(KeyScript, TokensGiveTheirKeys) {
  struct Case {
    std::string script;
    std::vector<KeyPress> keys;
  };
  // Shift state is 1 for capitals and shifted signs, and 4 for control codes typed as characters,
  // so a quoted ☺ (byte 1) expects scan code 30. Bytes with no key of their own, such as \x82,
  // expect scan code 0. char:0 is a single zero byte, built by count because a literal would end
  // at the zero. The byte order mark is a separate literal, since the E of Enter would otherwise
  // extend the hex escape.
  const std::vector<Case> cases = {
      {"Enter Esc Space Tab Backspace",
       {key("\r", 28), key("\x1b", 1), key(" ", 57), key("\t", 15), key("\b", 14)}},
      {"ENTER esc sPaCe", {key("\r", 28), key("\x1b", 1), key(" ", 57)}},
      {"Up Down Left Right Insert Delete Home End PgUp PgDn",
       {ext(72), ext(80), ext(75), ext(77), ext(82), ext(83), ext(71), ext(79), ext(73), ext(81)}},
      {"F1 f10 F11 F12", {ext(59), ext(68), ext(133), ext(134)}},
      {"\"aA1!\"", {key("a", 30), key("A", 30, 1), key("1", 2), key("!", 2, 1)}},
      {R"("\"\\")", {key("\"", 40, 1), key("\\", 43)}},
      {"\"☺‼é\"", {key("\x01", 30, 4), key("\x13", 31, 4), key("\x82", 0)}},
      {"\"a b\"", {key("a", 30), key(" ", 57), key("b", 48)}},
      {"char:0 char:65 CHAR:255 char:007", {key(std::string(1, '\0'), 0), key("A", 30, 1), key("\xff", 0), key("\x07", 34, 4)}},
      {"ext:1 ext:59 EXT:255", {ext(1), ext(59), ext(255)}},
      {"Enter#comment \"x\"\n# \"y\"\nEsc", {key("\r", 28), key("\x1b", 1)}},
      {"\"#\" # a quoted hash is a key", {key("#", 4, 1)}},
      {"\xEF\xBB\xBF" "Enter", {key("\r", 28)}},
      {"", {}},
      {"  \r\n\t ", {}},
  };
  for (const Case& c : cases) {
    const KeyScript script = parse_key_script(c.script, "keys.txt");
    EXPECT_EQ(keys_of(script), c.keys) << "script: " << c.script << "\ngot: " << describe(keys_of(script));
  }
}

TEST(KeyScript, WaitsSetTheTimesOfKeysAndSnaps) {
  // Quoted characters share one time, as only waits move the clock: b and c both fall at 100, and
  // Enter at 100 + 50 + 25 = 175.
  const KeyScript script = parse_key_script("\"a\" wait:100 \"bc\" snap wait:50 wait:25 Enter snap", "k");
  ASSERT_EQ(script.keys.size(), 4u);
  EXPECT_EQ(script.keys[0].time_ms, 0);
  EXPECT_EQ(script.keys[1].time_ms, 100);
  EXPECT_EQ(script.keys[2].time_ms, 100);
  EXPECT_EQ(script.keys[3].time_ms, 175);
  ASSERT_EQ(script.snaps.size(), 2u);
  EXPECT_EQ(script.snaps[0].time_ms, 100);
  // A snap can share its time with keys, so the count of keys before it fixes its place among
  // them.
  EXPECT_EQ(script.snaps[0].keys_before, 3u);
  EXPECT_EQ(script.snaps[1].time_ms, 175);
  EXPECT_EQ(script.snaps[1].keys_before, 4u);
  EXPECT_FALSE(script.trailing_wait_end_ms.has_value());
}

TEST(KeyScript, TrailingWaitIsTheWaitsAfterTheLastKey) {
  struct Case {
    std::string script;
    // Empty means that no wait follows the last key, which differs from a wait of 0.
    std::optional<double> end_ms;
  };
  // The end is counted from the start of the script, not from the last key: 100 + 200 + 300 = 600,
  // and the snap between the waits does not break the sum.
  const std::vector<Case> cases = {
      {"\"a\"", std::nullopt},
      {"wait:10 \"a\"", std::nullopt},
      {"\"a\" wait:500", 500},
      {"wait:100 \"a\" wait:200 snap wait:300", 600},
      {"wait:250", 250},
      {"\"a\" wait:0", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_key_script(c.script, "k").trailing_wait_end_ms, c.end_ms) << "script: " << c.script;
  }
}

TEST(KeyScript, FaultsNameTheScriptAndTheLine) {
  struct Case {
    std::string script;
    std::string message;
  };
  // An unclosed quote is reported at the line where it opens, and a newline cannot be part of it.
  // A quote inside a comment opens nothing. The 23-digit wait would overflow a 64-bit integer, yet
  // must give the same limit message as 1000000000, the first value past the limit.
  const std::vector<Case> cases = {
      {"Enter\n\"ab\"\nFoo", "key script keys.txt: line 3: unknown token 'Foo'"},
      {"\"abc", "key script keys.txt: line 1: unterminated quote"},
      {"Enter\n\"ab\ncd\"", "key script keys.txt: line 2: unterminated quote"},
      {"\"a\\", "key script keys.txt: line 1: unterminated quote"},
      {"\"a\\n\"", "key script keys.txt: line 1: unknown escape '\\n' (only \\\" and \\\\ are known)"},
      {"\"☃\"", "key script keys.txt: line 1: character U+2603 is not in code page 437"},
      {"\"\xff\"", "key script keys.txt: line 1: malformed UTF-8 in quotes"},
      {"\"a\"Enter", "key script keys.txt: line 1: a blank must follow the closing quote"},
      {"char:256", "key script keys.txt: line 1: bad number in 'char:256': a code from 0 to 255"},
      {"char:", "key script keys.txt: line 1: bad number in 'char:': a code from 0 to 255"},
      {"char:-1", "key script keys.txt: line 1: bad number in 'char:-1': a code from 0 to 255"},
      {"ext:0", "key script keys.txt: line 1: bad number in 'ext:0': a code from 1 to 255"},
      {"\n\nwait:1.5", "key script keys.txt: line 3: bad number in 'wait:1.5': a whole number of ms"},
      {"wait:x", "key script keys.txt: line 1: bad number in 'wait:x': a whole number of ms"},
      // Beyond the longest wait: the limit is named.
      {"wait:99999999999999999999999",
       "key script keys.txt: line 1: bad number in 'wait:99999999999999999999999': a wait is at most 999999999 ms"},
      {"wait:1000000000", "key script keys.txt: line 1: bad number in 'wait:1000000000': a wait is at most 999999999 ms"},
      {"Enterx", "key script keys.txt: line 1: unknown token 'Enterx'"},
      {"F13", "key script keys.txt: line 1: unknown token 'F13'"},
      {"# \"\n\"x\" snapshot", "key script keys.txt: line 2: unknown token 'snapshot'"},
  };
  for (const Case& c : cases) {
    try {
      parse_key_script(c.script, "keys.txt");
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()), c.message) << "script: " << c.script;
    }
  }
}

TEST(KeyScript, UnreadableScriptIsAFailureNamingIt) {
  try {
    read_key_script("no-such-folder/keys.txt");
    ADD_FAILURE() << "a missing script was read";
  } catch (const Failure& failure) {
    // Only a part of the message is compared here, leaving room for other text around it; the
    // folder case below must match in full.
    EXPECT_NE(std::string(failure.what()).find("cannot read key script no-such-folder/keys.txt"), std::string::npos)
        << failure.what();
  }
  try {
    read_key_script(".");
    ADD_FAILURE() << "a folder was read as a script";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "cannot read key script .: it is a folder");
  }
}

}  // namespace
}  // namespace orrery
