// The texts of a quiz and of its catalogue entry: typed in UTF-8, stored in
// code page 437, and the few characters of the code page that such a text
// cannot hold because the reader or the screen takes them as commands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/types.h"

namespace quizlib {

using orrery::Text;

// Why this code page 437 character cannot stand in a quiz text: a line end
// or a file end for the reader, a cursor move for the screen, or a blank
// that looks like nothing; nothing when it can.
std::optional<std::string> unusable_character(std::uint8_t ch);

// The UTF-8 text in code page 437. Throws std::runtime_error, whose message
// says which character and why, for text that is not UTF-8, a control
// character, a character the code page lacks and an unusable character.
Text quiz_text_of(const std::string& utf8);

// A code page 437 text as the screen shows it, in UTF-8.
std::string shown(const Text& text);

// The same, in double quotes, for a message: control characters that a
// terminal would act on are shown as escapes.
std::string in_quotes(const Text& text);

}  // namespace quizlib
