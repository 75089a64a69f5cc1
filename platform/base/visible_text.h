// Texts from outside (file names, tokens, command output) made fit to show in
// a message on a terminal: nothing in them can move the cursor, retitle the
// window or clear it, and none runs on for pages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orrery {

// How many characters of a message a terminal is shown.
inline constexpr std::size_t message_length_limit = 300;

// The text with every control character (C0, DEL and C1) shown as a visible
// escape ("\x1b", "\u009b") and every byte that is not part of a UTF-8
// character as "\xNN"; cut after max_chars characters, "..." marking the cut.
std::string visible_text(std::string_view text, std::size_t max_chars = message_length_limit);

}  // namespace orrery
