// The key decoder, fed byte strings as terminals send them.
#include "platform/backends/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/base/keyboard_layout.h"
#include "tests/support/key_text.h"

namespace orrery {
namespace {

KeyPress ch(unsigned char c) { return character_key(c); }

// What the keyboard gives for an extended key in a shift state.
KeyPress ext(std::uint8_t scan_code, std::uint8_t shift_state = 0) { return key_meaning(scan_code, shift_state).key; }

// The input as C escapes, for failure messages.
std::string visible(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0x1b) {
      out += "\\e";
    } else if (b < 0x20 || b >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

using testing::describe_keys;

struct DecoderCase {
  std::string bytes;
  std::vector<KeyPress> expected;
};

// Bytes complete in themselves: decoded at once, nothing held.
const std::vector<DecoderCase> complete_cases = {
    // One-character keys.
    {"a", {ch('a')}},
    {"Z", {ch('Z')}},
    {" ", {ch(' ')}},
    {"\r", {ch(13)}},
    {"\n", {ch(13)}},
    {"\x7f", {ch(8)}},
    {"\x08", {ch(8)}},
    {"\t", {ch(9)}},
    {"\x01", {ch(1)}},
    {"\x1c", {ch(28)}},
    {std::string(1, '\0'), {}},
    {"ab1", {ch('a'), ch('b'), ch('1')}},
    // UTF-8 through code page 437; characters it lacks are dropped.
    {"\xc3\xa9", {ch(130)}},
    {"\xc3\xbc", {ch(129)}},
    {"\xe2\x95\x94", {ch(201)}},
    {"\xe2\x82\xac", {}},
    {"x\xe2\x82\xacy", {ch('x'), ch('y')}},
    {"\xff", {}},
    {"\xc3(", {ch('(')}},
    // Cursor keys: normal and application mode, with modifiers.
    {"\x1b[A", {ext(scan::up)}},
    {"\x1b[B", {ext(scan::down)}},
    {"\x1b[C", {ext(scan::right)}},
    {"\x1b[D", {ext(scan::left)}},
    {"\x1bOA", {ext(scan::up)}},
    {"\x1bOD", {ext(scan::left)}},
    {"\x1b[1;5A", {ext(scan::up, shift_ctrl)}},
    {"\x1b[1;2B", {ext(scan::down, shift_left)}},
    {"\x1b[1;3C", {ext(scan::right, shift_alt)}},
    {"\x1b[1;6D", {ext(scan::left, shift_left | shift_ctrl)}},
    {"\x1b[a", {ext(scan::up, shift_left)}},
    {"\x1bOd", {ext(scan::left, shift_ctrl)}},
    // Editing keys, in every form the terminals use.
    {"\x1b[2~", {ext(scan::insert)}},
    {"\x1b[3~", {ext(scan::del)}},
    {"\x1b[3;5~", {ext(scan::del, shift_ctrl)}},
    {"\x1b[1~", {ext(scan::home)}},
    {"\x1b[7~", {ext(scan::home)}},
    {"\x1b[H", {ext(scan::home)}},
    {"\x1bOH", {ext(scan::home)}},
    {"\x1b[4~", {ext(scan::end)}},
    {"\x1b[8~", {ext(scan::end)}},
    {"\x1b[F", {ext(scan::end)}},
    {"\x1bOF", {ext(scan::end)}},
    {"\x1b[5~", {ext(scan::pgup)}},
    {"\x1b[6~", {ext(scan::pgdn)}},
    {"\x1b[2^", {ext(scan::insert, shift_ctrl)}},
    {"\x1b[Z", {ext(scan::tab, shift_left)}},
    // Function keys.
    {"\x1bOP", {ext(59)}},
    {"\x1bOS", {ext(62)}},
    {"\x1b[11~", {ext(59)}},
    {"\x1b[14~", {ext(62)}},
    {"\x1b[[A", {ext(59)}},
    {"\x1b[[E", {ext(63)}},
    {"\x1b[15~", {ext(63)}},
    {"\x1b[17~", {ext(64)}},
    {"\x1b[18~", {ext(65)}},
    {"\x1b[19~", {ext(66)}},
    {"\x1b[20~", {ext(67)}},
    {"\x1b[21~", {ext(68)}},
    {"\x1b[23~", {ext(scan::f11)}},
    {"\x1b[24~", {ext(scan::f12)}},
    {"\x1b[1;2P", {ext(59, shift_left)}},
    {"\x1bO2Q", {ext(60, shift_left)}},
    // The keypad in application mode.
    {"\x1bOM", {ch(13)}},
    {"\x1bOp", {ch('0')}},
    {"\x1bOx", {ch('8')}},
    {"\x1bOk", {ch('+')}},
    // Alt and a letter.
    {"\x1bx", {ext(45, shift_alt)}},
    {"\x1bQ", {ext(16, shift_left | shift_alt)}},
    // Esc followed by a key that makes no sequence: both keys.
    {"\x1b\r", {ch(27), ch(13)}},
    {"\x1b" "1", {ch(27), ch('1')}},
    // Unknown or unwanted sequences go whole, with nothing left behind.
    {"\x1b[99~", {}},
    {"\x1b[200~", {}},
    {"\x1b[<0;12;5M", {}},
    {"\x1b[?1;2c", {}},
    {"\x1b[2 q", {}},
    {"\x1b[1;2;3A", {}},
    {"\x1b[5A", {}},
    {"\x1b[[Z", {ch('Z')}},
    {"\x1bOz", {}},
    {"\x1b[99~x", {ch('x')}},
    {"\x1b[12\rq", {ch(13), ch('q')}},
    // Several keys in one read.
    {"\x1b[A\x1b[Bq\x1bOP", {ext(scan::up), ext(scan::down), ch('q'), ext(59)}},
};

TEST(KeyDecoder, DecodesCompleteInput) {
  for (const DecoderCase& c : complete_cases) {
    KeyDecoder decoder;
    decoder.feed(c.bytes);
    const std::vector<KeyPress> keys = decoder.take_keys();
    EXPECT_EQ(describe_keys(keys), describe_keys(c.expected)) << "input: " << visible(c.bytes);
    EXPECT_FALSE(decoder.holding()) << "input: " << visible(c.bytes);
  }
}

// The bytes arrive in parts; after the last part the escape delay passes.
struct SplitCase {
  std::vector<std::string> parts;
  std::vector<KeyPress> before_expiry;
  std::vector<KeyPress> after_expiry;
};

const std::vector<SplitCase> split_cases = {
    {{"\x1b"}, {}, {ch(27)}},
    {{"\x1b", "[A"}, {ext(scan::up)}, {}},
    {{"\x1b[", "1;5", "A"}, {ext(scan::up, shift_ctrl)}, {}},
    {{"\xc3", "\xa9"}, {ch(130)}, {}},
    {{"\xe2\x95"}, {}, {}},
    {{"\x1b[1;5"}, {}, {}},
    {{"\x1bO"}, {}, {}},
    {{"\x1b\x1b"}, {ch(27)}, {ch(27)}},
    {{"a\x1b"}, {ch('a')}, {ch(27)}},
};

TEST(KeyDecoder, HoldsUnfinishedSequencesUntilTheEscapeDelay) {
  for (const SplitCase& c : split_cases) {
    std::string all;
    KeyDecoder decoder;
    std::vector<KeyPress> keys;
    for (const std::string& part : c.parts) {
      all += part + "|";
      decoder.feed(part);
      for (const KeyPress& key : decoder.take_keys()) keys.push_back(key);
    }
    EXPECT_EQ(describe_keys(keys), describe_keys(c.before_expiry)) << "parts: " << visible(all);
    decoder.expire();
    EXPECT_EQ(describe_keys(decoder.take_keys()), describe_keys(c.after_expiry)) << "parts: " << visible(all);
    EXPECT_FALSE(decoder.holding()) << "parts: " << visible(all);
  }
}

TEST(KeyDecoder, AfterADroppedSequenceTheNextKeysComeThrough) {
  KeyDecoder decoder;
  decoder.feed("\x1b[");
  decoder.expire();
  decoder.feed("A\x1b[B");
  EXPECT_EQ(describe_keys(decoder.take_keys()), describe_keys({ch('A'), ext(scan::down)}));
}

// However the bytes are split into reads, the keys are the same: a terminal
// may hand over a sequence in pieces. Random input from the bytes that
// sequences are made of, with a fixed seed.
TEST(KeyDecoder, SplittingTheInputChangesNothing) {
  const std::string alphabet = "\x1b\x1b\x1b[[[OO0123456789;;~~~^$ABCDFHPQRSZabcdjkMqx\r\x7f\xc3\xa9\xe2\x95\x94\xff";
  std::mt19937 random(20261220);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<std::size_t> length(1, 40);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    for (std::size_t i = length(random); i > 0; --i) bytes += alphabet[pick(random)];
    KeyDecoder whole;
    whole.feed(bytes);
    KeyDecoder piecewise;
    for (const char b : bytes) piecewise.feed(std::string_view(&b, 1));
    std::vector<KeyPress> keys = whole.take_keys();
    EXPECT_EQ(describe_keys(piecewise.take_keys()), describe_keys(keys)) << "input: " << visible(bytes);
    EXPECT_EQ(piecewise.holding(), whole.holding()) << "input: " << visible(bytes);
    // Every key is a one-character key or NUL and a scan code.
    whole.expire();
    for (const KeyPress& key : whole.take_keys()) keys.push_back(key);
    for (const KeyPress& key : keys) {
      EXPECT_TRUE(key.chars.size() == 1 || (key.chars.size() == 2 && key.chars[0] == '\0'))
          << "input: " << visible(bytes);
    }
  }
}

}  // namespace
}  // namespace orrery
