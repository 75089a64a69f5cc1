// A command line's words, split at blanks as it is without a shell: the
// printer's command, the menu's command, a program name with its arguments.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orrery {

// The words of text between blanks and tabs; none for a text of blanks.
std::vector<std::string> split_at_blanks(std::string_view text);

// The words as one command line, one blank between each two.
std::string join_with_blanks(std::span<const std::string> words);

}  // namespace orrery
