// Reading the counts of the catalogue and the quiz files strictly, so that a
// count that is not a plain whole number is refused instead of guessed at.
#pragma once

#include <optional>

#include "platform/base/types.h"

namespace matcher {

// The value of a text that is a plain decimal number with a whole value,
// blanks around it allowed ("12", " 3 ", "4.0", "-1"); nothing otherwise
// ("", "2.5", "12 quizzes", "1E1").
std::optional<float> whole_number(const orrery::Text& text);

}  // namespace matcher
