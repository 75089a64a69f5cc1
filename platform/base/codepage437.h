// The code page 437 character set: how each of its 256 characters is shown
// in Unicode, and the way back for typed or scripted text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/types.h"

namespace orrery {

// The Unicode character shown for a code page 437 character: the screen
// font's glyphs for 1-31 and 127 (1 is U+263A, 19 is U+203C, 127 is U+2302),
// U+00A0 for 255. 0 gives U+0000; a dump shows it as a blank.
char32_t cp437_to_unicode(std::uint8_t ch);

// The code page 437 character for a Unicode character: ASCII (control
// characters included) as itself, every other character of the table, and
// nothing for a character the code page lacks.
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch);

// UTF-8 of one Unicode character, appended to out.
void append_utf8(std::string& out, char32_t ch);

// A code page 437 text in UTF-8, each character through the table.
std::string cp437_to_utf8(const Text& text);

// Decodes the next Unicode character of UTF-8 text at pos and moves pos on;
// nothing (pos moved by one byte) for a malformed sequence.
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& pos);

}  // namespace orrery
