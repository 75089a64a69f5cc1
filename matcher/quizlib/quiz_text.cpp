// Converting quiz texts between UTF-8 and code page 437.
#include "matcher/quizlib/quiz_text.h"

#include <cstdio>
#include <stdexcept>

#include "platform/base/codepage437.h"
#include "platform/base/visible_text.h"

namespace quizlib {
namespace {

// Takes a typed UTF-8 text to code page 437 one character at a time, throwing at the first that
// cannot be kept, and turns stored texts back into UTF-8 for messages. quiz_text_of asks
// unusable_character last, because that judges the code a character becomes and not the character
// typed.
std::string code_point_text(char32_t ch) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
  return text;
}

std::string glyph(char32_t ch) {
  std::string text;
  orrery::append_utf8(text, ch);
  return text;
}

}  // namespace

std::optional<std::string> unusable_character(std::uint8_t ch) {
  switch (ch) {
    case 0:
      return std::string("character 0 shows as a blank");
    case 10:
    case 13:
      return "as character " + std::to_string(ch) + " of code page 437 it ends a line";
    case 26:
      return std::string("as character 26 of code page 437 it marks the end of the file");
    case 29:
      return std::string("as character 29 of code page 437 it moves the cursor back a column");
    default:
      return std::nullopt;
  }
}

Text quiz_text_of(const std::string& utf8) {
  Text text;
  for (std::size_t pos = 0; pos < utf8.size();) {
    // next_utf8 moves pos past what it reads, which is why the loop has no step of its own.
    const auto ch = orrery::next_utf8(utf8, pos);
    if (!ch) throw std::runtime_error("the text is not UTF-8 (save the file as UTF-8 text)");
    if (*ch < 0x20 || *ch == 0x7F || (*ch >= 0x80 && *ch < 0xA0)) {
      throw std::runtime_error("a control character (" + code_point_text(*ch) + ") cannot stand in a quiz");
    }
    const auto code = orrery::unicode_to_cp437(*ch);
    if (!code) {
      throw std::runtime_error("\"" + glyph(*ch) + "\" (" + code_point_text(*ch) + ") is not in code page 437");
    }
    // A sign that passes the control check can still have a code that acts as a command, as the
    // arrow U+2194 has code 29, so the code is judged as well.
    if (const auto why = unusable_character(*code)) {
      throw std::runtime_error("\"" + glyph(*ch) + "\" cannot stand in a quiz: " + *why);
    }
    text += static_cast<char>(*code);
  }
  return text;
}

std::string shown(const Text& text) { return orrery::cp437_to_utf8(text); }

// A NUL would end the message where it is read as a C string.
std::string in_quotes(const Text& text) { return "\"" + orrery::visible_text(shown(text)) + "\""; }

}  // namespace quizlib
