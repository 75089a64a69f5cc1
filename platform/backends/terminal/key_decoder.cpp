// The key decoder: a byte at a time from the front of what has arrived, each
// step either a whole key, a whole sequence dropped, or "wait for more". A
// sequence names a key and its modifiers; what that key gives in that shift
// state is the keyboard layout's, as in every back end.
#include "platform/backends/terminal/key_decoder.h"

#include <array>
#include <cstdint>
#include <optional>

#include "platform/base/codepage437.h"
#include "platform/base/keyboard_layout.h"

namespace orrery {
namespace {

constexpr char escape = '\x1b';

struct NumberedKey {
  int number;
  std::uint8_t scan_code;
};

// "ESC [ n ~" (and the rxvt forms ending in $ ^ @): xterm, VTE, tmux, kitty,
// rxvt and the Linux console agree on these numbers.
constexpr std::array<NumberedKey, 20> tilde_keys = {{
    {1, scan::home},  {2, scan::insert}, {3, scan::del},   {4, scan::end},   {5, scan::pgup},
    {6, scan::pgdn},  {7, scan::home},   {8, scan::end},   {11, scan::f1},   {12, scan::f1 + 1},
    {13, scan::f1 + 2}, {14, scan::f1 + 3}, {15, scan::f1 + 4}, {17, scan::f1 + 5},
    {18, scan::f1 + 6}, {19, scan::f1 + 7}, {20, scan::f1 + 8}, {21, scan::f10},
    {23, scan::f11},  {24, scan::f12},
}};

struct LetterKey {
  char final_byte;
  std::uint8_t scan_code;
};

// The keys named by the last letter of "ESC [ ... X" or "ESC O X".
constexpr std::array<LetterKey, 10> letter_keys = {{
    {'A', scan::up}, {'B', scan::down}, {'C', scan::right}, {'D', scan::left},
    {'H', scan::home}, {'F', scan::end}, {'P', scan::f1}, {'Q', scan::f1 + 1},
    {'R', scan::f1 + 2}, {'S', scan::f1 + 3},
}};

// rxvt: "ESC [ a" is Shift and Up, "ESC O a" Ctrl and Up.
constexpr std::array<LetterKey, 4> rxvt_arrow_keys = {{
    {'a', scan::up}, {'b', scan::down}, {'c', scan::right}, {'d', scan::left},
}};

// The numeric keypad in application mode: "ESC O p" is 0 and so on.
constexpr std::string_view keypad_finals = "jklmnopqrstuvwxyX";
constexpr std::string_view keypad_chars = "*+,-./0123456789=";

template <std::size_t N>
std::optional<std::uint8_t> scan_of_letter(const std::array<LetterKey, N>& table, char final_byte) {
  for (const LetterKey& key : table) {
    if (key.final_byte == final_byte) return key.scan_code;
  }
  return std::nullopt;
}

std::optional<std::uint8_t> scan_of_number(int number) {
  for (const NumberedKey& key : tilde_keys) {
    if (key.number == number) return key.scan_code;
  }
  return std::nullopt;
}

// The xterm modifier parameter is 1 plus bits for Shift (1), Alt (2), Ctrl (4).
std::uint8_t shift_state_of(int modifier) {
  if (modifier < 2) return 0;
  const int bits = modifier - 1;
  std::uint8_t state = 0;
  if (bits & 1) state |= shift_left;
  if (bits & 2) state |= shift_alt;
  if (bits & 4) state |= shift_ctrl;
  return state;
}

// What the keyboard gives for the key of a sequence in its shift state;
// nothing for a combination that gives no key.
std::optional<KeyPress> extended(std::uint8_t scan_code, std::uint8_t shift_state) {
  KeyMeaning meaning = key_meaning(scan_code, shift_state);
  if (meaning.kind != KeyMeaning::Kind::press) return std::nullopt;
  return std::move(meaning.key);
}

// One step of decoding: `length` bytes used (0: the sequence is not complete
// yet), giving a key or nothing (a sequence dropped whole).
struct Step {
  std::size_t length = 0;
  std::optional<KeyPress> key;
};

Step wait_for_more() { return Step{}; }
Step dropped(std::size_t length) { return Step{length, std::nullopt}; }
Step gives(std::size_t length, std::optional<KeyPress> key) { return Step{length, std::move(key)}; }

bool is_parameter_byte(unsigned char b) { return b >= 0x30 && b <= 0x3F; }
bool is_intermediate_byte(unsigned char b) { return b >= 0x20 && b <= 0x2F; }
bool is_final_byte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

// The numbers of "1;5": empty ones count as missing (-1). Nothing for
// private forms (mouse reports, "?" replies) that no key sends.
std::optional<std::vector<int>> parse_parameters(std::string_view text) {
  std::vector<int> numbers{-1};
  for (const char c : text) {
    if (c == ';') {
      numbers.push_back(-1);
    } else if (c >= '0' && c <= '9') {
      int& n = numbers.back();
      if (n < 0) n = 0;
      if (n < 100000) n = n * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return numbers;
}

// The key of a whole control sequence "ESC [ parameters final".
std::optional<KeyPress> csi_key(std::string_view parameters, char final_byte) {
  const std::optional<std::vector<int>> numbers = parse_parameters(parameters);
  if (!numbers) return std::nullopt;
  const int first = numbers->at(0);
  const int modifier = numbers->size() > 1 ? numbers->at(1) : -1;
  if (numbers->size() > 2) return std::nullopt;
  switch (final_byte) {
    case '~': case '$': case '^': case '@': {
      const std::optional<std::uint8_t> scan_code = scan_of_number(first);
      if (!scan_code) return std::nullopt;
      std::uint8_t state = shift_state_of(modifier);
      if (final_byte == '$' || final_byte == '@') state |= shift_left;
      if (final_byte == '^' || final_byte == '@') state |= shift_ctrl;
      return extended(*scan_code, state);
    }
    case 'Z':  // Shift and Tab: the keyboard gives NUL and Tab's scan code.
      if (first > 1) return std::nullopt;
      return extended(scan::tab, shift_left);
    default:
      break;
  }
  // Letter forms take no number other than 1 before the modifier.
  if (first > 1) return std::nullopt;
  if (const auto scan_code = scan_of_letter(letter_keys, final_byte)) {
    return extended(*scan_code, shift_state_of(modifier));
  }
  if (numbers->size() == 1 && first < 0) {
    if (const auto scan_code = scan_of_letter(rxvt_arrow_keys, final_byte)) {
      return extended(*scan_code, shift_left);
    }
  }
  return std::nullopt;
}

// "ESC [ ...": parameters, intermediates, one final byte. A byte that cannot
// belong to the sequence ends it there, dropped.
Step control_sequence(std::string_view bytes) {
  if (bytes.size() < 3) return wait_for_more();
  if (bytes[2] == '[') {  // the Linux console's F1-F5: "ESC [ [ A" to "E"
    if (bytes.size() < 4) return wait_for_more();
    const char letter = bytes[3];
    if (letter >= 'A' && letter <= 'E') {
      return gives(4, extended(static_cast<std::uint8_t>(scan::f1 + (letter - 'A')), 0));
    }
    return dropped(3);
  }
  std::size_t i = 2;
  while (i < bytes.size() && is_parameter_byte(static_cast<unsigned char>(bytes[i]))) ++i;
  const std::size_t parameters_end = i;
  while (i < bytes.size() && is_intermediate_byte(static_cast<unsigned char>(bytes[i]))) ++i;
  if (i == bytes.size()) return wait_for_more();
  const auto last = static_cast<unsigned char>(bytes[i]);
  if (!is_final_byte(last)) return dropped(i);
  if (i != parameters_end) return dropped(i + 1);  // intermediates: no key sends them
  const std::optional<KeyPress> key = csi_key(bytes.substr(2, parameters_end - 2), bytes[i]);
  return key ? gives(i + 1, *key) : dropped(i + 1);
}

// "ESC O X": cursor and function keys in application mode, the keypad.
// Some old terminals put a modifier digit before the letter.
Step single_shift_sequence(std::string_view bytes) {
  std::size_t i = 2;
  int modifier = -1;
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
    modifier = bytes[i] - '0';
    ++i;
  }
  if (i == bytes.size()) return wait_for_more();
  const char final_byte = bytes[i];
  const std::size_t length = i + 1;
  if (const auto scan_code = scan_of_letter(letter_keys, final_byte)) {
    return gives(length, extended(*scan_code, shift_state_of(modifier)));
  }
  if (const auto scan_code = scan_of_letter(rxvt_arrow_keys, final_byte)) {
    return gives(length, extended(*scan_code, shift_ctrl));
  }
  if (final_byte == 'M') return gives(length, character_key(13));
  if (const std::size_t at = keypad_finals.find(final_byte); at != std::string_view::npos) {
    return gives(length, character_key(static_cast<std::uint8_t>(keypad_chars[at])));
  }
  if (is_final_byte(static_cast<unsigned char>(final_byte))) return dropped(length);
  return dropped(i);
}

// ---- Control strings ----------------------------------------------------
// A terminal's replies and reports that are strings (APC, OSC, DCS, PM,
// SOS) come unasked, or after the wait for them has ended: each is
// swallowed whole, never read as Esc and text.

// The longest string held whole; past it the rest is skipped as it comes.
constexpr std::size_t max_control_string = 4096;

bool starts_control_string(char second) {
  return second == '_' || second == ']' || second == 'P' || second == '^' || second == 'X';
}

// Where the string that starts bytes ends: the length through its string
// terminator (ESC \) or BEL; at an ESC that starts something else the
// string is broken off there. nullopt when the end has not come yet.
std::optional<std::size_t> control_string_end(std::string_view bytes, std::size_t from) {
  for (std::size_t i = from; i < bytes.size(); ++i) {
    if (bytes[i] == '\a') return i + 1;
    if (bytes[i] != escape) continue;
    if (i + 1 == bytes.size()) return std::nullopt;
    return bytes[i + 1] == '\\' ? i + 2 : i;
  }
  return std::nullopt;
}

// ---- Escape sequences ---------------------------------------------------

// ESC and what follows as keys, control strings aside.
Step escape_key(std::string_view bytes) {
  const char next = bytes[1];
  if (next == '[') return control_sequence(bytes);
  if (next == 'O') return single_shift_sequence(bytes);
  // Alt with a letter: the keyboard gives NUL and the letter key's scan code.
  if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')) {
    const KeyPress letter = character_key(static_cast<std::uint8_t>(next));
    return gives(2, extended(letter.scan_code, static_cast<std::uint8_t>(letter.shift_state | shift_alt)));
  }
  // Anything else after ESC is a key of its own: this was the Esc key.
  return gives(1, character_key(27));
}

Step escape_sequence(std::string_view bytes) {
  if (bytes.size() < 2) return wait_for_more();
  if (starts_control_string(bytes[1])) {
    const std::optional<std::size_t> end = control_string_end(bytes, 2);
    return end ? dropped(*end) : wait_for_more();
  }
  return escape_key(bytes);
}

std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

Step utf8_character(std::string_view bytes) {
  const std::size_t length = utf8_length(static_cast<unsigned char>(bytes[0]));
  if (length == 0) return dropped(1);
  for (std::size_t i = 1; i < length && i < bytes.size(); ++i) {
    if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return dropped(i);
  }
  if (bytes.size() < length) return wait_for_more();
  std::size_t pos = 0;
  const std::optional<char32_t> ch = next_utf8(bytes.substr(0, length), pos);
  if (!ch) return dropped(length);
  const std::optional<std::uint8_t> code = unicode_to_cp437(*ch);
  if (!code || *code == 0) return dropped(length);
  return gives(length, character_key(*code));
}

Step one_key(std::string_view bytes) {
  const auto b = static_cast<unsigned char>(bytes[0]);
  switch (b) {
    case 0x1b: return escape_sequence(bytes);
    case '\r': case '\n': return gives(1, character_key(13));
    case 0x7f: case 0x08: return gives(1, character_key(8));
    case 0x00: return dropped(1);  // Ctrl-Space: no one-character key
    default: break;
  }
  if (b < 0x80) return gives(1, character_key(b));
  return utf8_character(bytes);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  pending_.append(bytes);
  decode();
}

void KeyDecoder::decode() {
  std::size_t pos = 0;
  if (skipping_string_) {
    const std::optional<std::size_t> end = control_string_end(pending_, 0);
    if (!end) {
      // All but a last ESC, which may begin the terminator.
      pending_.erase(0, !pending_.empty() && pending_.back() == escape ? pending_.size() - 1 : pending_.size());
      return;
    }
    skipping_string_ = false;
    pos = *end;
  }
  while (pos < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(pos);
    if (rest.size() > max_control_string && rest[0] == escape && starts_control_string(rest[1])) {
      skipping_string_ = true;
      pending_.clear();
      return;
    }
    const Step step = one_key(rest);
    if (step.length == 0) break;
    if (step.key) keys_.push_back(*step.key);
    pos += step.length;
  }
  pending_.erase(0, pos);
}

void KeyDecoder::expire() {
  if (pending_.size() == 1 && pending_[0] == escape) keys_.push_back(character_key(27));
  // ESC and an introducer alone, when the delay passes, are the keys they
  // would be if no string began so (Alt and P, or Esc and "]").
  if (pending_.size() == 2 && pending_[0] == escape && starts_control_string(pending_[1])) {
    const Step step = escape_key(pending_);
    if (step.key) keys_.push_back(*step.key);
    if (step.length == 1) {
      if (const Step rest = one_key(std::string_view(pending_).substr(1)); rest.key) keys_.push_back(*rest.key);
    }
  }
  pending_.clear();
  skipping_string_ = false;
}

std::vector<KeyPress> KeyDecoder::take_keys() {
  std::vector<KeyPress> keys;
  keys.swap(keys_);
  return keys;
}

}  // namespace orrery
