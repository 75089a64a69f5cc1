// The key decoder and the control strings a terminal sends of its own
// accord or late (a graphics reply, a colour report, a status string):
// swallowed whole, whatever pieces they come in, never taken as keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/terminal/key_decoder.h"
#include "platform/base/keyboard_layout.h"

namespace orrery {
namespace {

std::string chars_of(const std::vector<KeyPress>& keys) {
  std::string out;
  for (const KeyPress& key : keys) out += key.chars.size() == 1 ? key.chars : "<" + std::to_string(key.scan_code) + ">";
  return out;
}

TEST(KeyDecoderStrings, CompleteControlStringsAreSwallowedWhole) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a kitty graphics reply (APC)", "\x1b_Gi=31;OK\x1b\\"},
      {"a kitty refusal", "\x1b_Gi=31;ENODATA:no data\x1b\\"},
      {"a colour report (OSC) ended by BEL", "\x1b]11;rgb:0000/0000/0000\x07"},
      {"a colour report (OSC) ended by ST", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\"},
      {"a status string (DCS)", "\x1bP1$r0m\x1b\\"},
      {"a privacy message (PM)", "\x1b^hello\x1b\\"},
      {"a start of string (SOS)", "\x1bXhello\x1b\\"},
  };
  for (const auto& c : cases) {
    const std::string input = "a" + c.bytes + "b";
    // Whole, and one byte at a time as a slow link delivers it.
    for (const std::size_t piece : {input.size(), std::size_t{1}}) {
      KeyDecoder decoder;
      for (std::size_t at = 0; at < input.size(); at += piece) decoder.feed(input.substr(at, piece));
      EXPECT_EQ(chars_of(decoder.take_keys()), "ab") << c.name << ", pieces of " << piece;
      EXPECT_FALSE(decoder.holding()) << c.name;
    }
  }
}

TEST(KeyDecoderStrings, AStringCutOffIsHeldAndDroppedWhenTheDelayPasses) {
  KeyDecoder decoder;
  decoder.feed("\x1b_Gi=31;O");
  EXPECT_TRUE(decoder.holding());
  EXPECT_EQ(chars_of(decoder.take_keys()), "");
  decoder.expire();
  EXPECT_FALSE(decoder.holding());
  EXPECT_EQ(chars_of(decoder.take_keys()), "") << "no Esc, no text";
  decoder.feed("x");
  EXPECT_EQ(chars_of(decoder.take_keys()), "x");
}

TEST(KeyDecoderStrings, AStringThatNeverEndsIsNotHeldForever) {
  KeyDecoder decoder;
  decoder.feed("\x1b]");
  decoder.feed(std::string(100000, 'z'));
  EXPECT_EQ(chars_of(decoder.take_keys()), "");
  decoder.feed("\x07q");
  EXPECT_EQ(chars_of(decoder.take_keys()).back(), 'q');
}

// ESC and an introducer with nothing after them, when the escape delay
// passes, are the keys they always were: Alt and P, Esc and "]".
TEST(KeyDecoderStrings, AnIntroducerAloneIsTheKeysItWas) {
  const struct {
    std::string bytes;
    std::string keys;
  } cases[] = {{"\x1bP", "<25>"}, {"\x1bX", "<45>"}, {"\x1b]", "\x1b]"}, {"\x1b_", "\x1b_"}};
  for (const auto& c : cases) {
    KeyDecoder decoder;
    decoder.feed(c.bytes);
    EXPECT_EQ(chars_of(decoder.take_keys()), "") << c.bytes;
    decoder.expire();
    EXPECT_EQ(chars_of(decoder.take_keys()), c.keys) << c.bytes;
  }
}

// Esc then another key is still two keys where no string begins.
TEST(KeyDecoderStrings, EscBeforeAnOrdinaryKeyIsStillEsc) {
  KeyDecoder decoder;
  decoder.feed("\x1b" "1");
  EXPECT_EQ(chars_of(decoder.take_keys()), "\x1b" "1");
}

}  // namespace
}  // namespace orrery
