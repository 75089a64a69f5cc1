// Fitting texts of any length into the fixed fields of matcher's screens.
#pragma once

#include <vector>

#include "platform/base/types.h"

namespace matcher {

// The first `width` characters of the text, or all of it when it is shorter.
orrery::Text cut_to(const orrery::Text& text, int width);

// The text cut to `width` characters and filled out with blanks to exactly
// `width`.
orrery::Text fill_to(const orrery::Text& text, int width);

// The text broken at blanks into lines of at most `width` characters; a word
// longer than a line is broken inside.
std::vector<orrery::Text> wrap_words(const orrery::Text& text, int width);

}  // namespace matcher
