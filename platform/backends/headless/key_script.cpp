// Reads a key script: quoted texts, key names, char:/ext: codes, waits and
// snaps, with the time of every key and snap worked out as it goes.
#include "platform/backends/headless/key_script.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "platform/base/codepage437.h"
#include "platform/base/ascii_case.h"
#include "platform/core/input_file.h"
#include "platform/base/failure.h"
#include "platform/base/keyboard_layout.h"
#include "platform/base/visible_text.h"

namespace orrery {
namespace {

struct NamedKey {
  std::string_view name;  // lower case
  bool extended;
  std::uint8_t code;  // the character, or the scan code of an extended key
};

constexpr std::array<NamedKey, 27> named_keys = {{
    {"enter", false, 13},    {"esc", false, 27},     {"space", false, 32},
    {"tab", false, 9},       {"backspace", false, 8},
    {"up", true, scan::up},  {"down", true, scan::down},  {"left", true, scan::left},
    {"right", true, scan::right}, {"insert", true, scan::insert}, {"delete", true, scan::del},
    {"home", true, scan::home},   {"end", true, scan::end},      {"pgup", true, scan::pgup},
    {"pgdn", true, scan::pgdn},
    {"f1", true, 59}, {"f2", true, 60}, {"f3", true, 61}, {"f4", true, 62}, {"f5", true, 63},
    {"f6", true, 64}, {"f7", true, 65}, {"f8", true, 66}, {"f9", true, 67}, {"f10", true, scan::f10},
    {"f11", true, scan::f11}, {"f12", true, scan::f12},
}};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A token as a message quotes it: cut short, nothing in it raw, so that a
// script of one long line is not echoed whole.
constexpr std::size_t quoted_token_length = 40;
std::string quoted_token(std::string_view token) { return "'" + visible_text(token, quoted_token_length) + "'"; }

std::string hex_code_point(char32_t ch) {
  std::array<char, 16> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "U+%04X", static_cast<unsigned>(ch));
  return buffer.data();
}

class Parser {
 public:
  Parser(std::string_view text, const std::string& source_name) : text_(text), source_name_(source_name) {}

  KeyScript run() {
    // A byte order mark that an editor put first is not a token.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (is_blank(c)) {
        ++pos_;
      } else if (c == '#') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else if (c == '"') {
        quoted_text();
      } else {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !is_blank(text_[pos_]) && text_[pos_] != '#') ++pos_;
        word(text_.substr(start, pos_ - start));
      }
    }
    if (wait_after_last_key_) script_.trailing_wait_end_ms = time_ms_;
    return std::move(script_);
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw Failure("key script " + visible_text(source_name_) + ": line " + std::to_string(line_) + ": " + what);
  }

  void add_key(const KeyPress& key) {
    script_.keys.push_back(ScriptKey{key, time_ms_});
    wait_after_last_key_ = false;
  }

  // A "text" token: each character one key. The quote closes on its own line.
  void quoted_text() {
    ++pos_;  // the opening quote
    for (;;) {
      if (pos_ >= text_.size() || text_[pos_] == '\n') fail("unterminated quote");
      const char c = text_[pos_];
      if (c == '"') {
        ++pos_;
        break;
      }
      if (c == '\\') {
        const char escaped = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\n';
        if (escaped != '"' && escaped != '\\') {
          if (escaped == '\n') fail("unterminated quote");
          fail("unknown escape " + quoted_token(std::string("\\") + escaped) + " (only \\\" and \\\\ are known)");
        }
        add_key(character_key(static_cast<std::uint8_t>(escaped)));
        pos_ += 2;
        continue;
      }
      std::size_t next = pos_;
      const std::optional<char32_t> ch = next_utf8(text_, next);
      if (!ch) fail("malformed UTF-8 in quotes");
      const std::optional<std::uint8_t> code = unicode_to_cp437(*ch);
      if (!code) fail("character " + hex_code_point(*ch) + " is not in code page 437");
      add_key(character_key(*code));
      pos_ = next;
    }
    if (pos_ < text_.size() && !is_blank(text_[pos_]) && text_[pos_] != '#')
      fail("a blank must follow the closing quote");
  }

  // The number after "char:", "ext:" or "wait:", a whole number from low to
  // high; range says what is taken, too_large (when given) what a number of
  // digits alone beyond high is told.
  unsigned long long number(std::string_view token, std::string_view digits, unsigned long long low,
                            unsigned long long high, std::string_view range, std::string_view too_large = {}) const {
    unsigned long long value = 0;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    const auto [end, error] = std::from_chars(first, last, value);
    const bool all_digits = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (all_digits && !too_large.empty() && (error == std::errc::result_out_of_range || value > high))
      fail("bad number in " + quoted_token(token) + ": " + std::string(too_large));
    if (!all_digits || error != std::errc{} || end != last || value < low || value > high)
      fail("bad number in " + quoted_token(token) + ": " + std::string(range));
    return value;
  }

  void word(std::string_view token) {
    const std::string name = ascii_lower(token);
    for (const NamedKey& named : named_keys) {
      if (name == named.name) {
        add_key(named.extended ? extended_key(named.code) : character_key(named.code));
        return;
      }
    }
    if (name == "snap") {
      script_.snaps.push_back(ScriptSnap{time_ms_, script_.keys.size()});
      return;
    }
    const std::size_t colon = name.find(':');
    if (colon != std::string::npos) {
      const std::string_view prefix = std::string_view(name).substr(0, colon);
      const std::string_view digits = token.substr(colon + 1);
      if (prefix == "char") {
        add_key(character_key(static_cast<std::uint8_t>(number(token, digits, 0, 255, "a code from 0 to 255"))));
        return;
      }
      if (prefix == "ext") {
        add_key(extended_key(static_cast<std::uint8_t>(number(token, digits, 1, 255, "a code from 1 to 255"))));
        return;
      }
      if (prefix == "wait") {
        // Nine digits are over a week, far past the hour a run may last.
        time_ms_ += static_cast<double>(
            number(token, digits, 0, 999'999'999, "a whole number of ms", "a wait is at most 999999999 ms"));
        wait_after_last_key_ = true;
        return;
      }
    }
    fail("unknown token " + quoted_token(token));
  }

  std::string_view text_;
  const std::string& source_name_;
  std::size_t pos_ = 0;
  int line_ = 1;
  double time_ms_ = 0;
  bool wait_after_last_key_ = false;
  KeyScript script_;
};

}  // namespace

KeyScript parse_key_script(std::string_view text, const std::string& source_name) {
  return Parser(text, source_name).run();
}

KeyScript read_key_script(const std::string& path) {
  return parse_key_script(read_input_file(path, "cannot read key script " + visible_text(path)), path);
}

}  // namespace orrery
