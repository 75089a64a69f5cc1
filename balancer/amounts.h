// Money as balancer holds it: amount texts completed to two decimals, and
// single-precision values rounded to whole cents one stored step at a time.
#pragma once

#include "platform/base/types.h"

namespace balancer {

using orrery::Text;

// Completes an amount text to at least two decimals; looks at the position
// of the first point only and never removes a character.
Text normalise_amount(const Text& amount);

// floor(x * 100 + 0.5) / 100, each step stored as a float before the next,
// so that halves go up (toward plus infinity) exactly as single precision says.
float round_cents(float x);

// The text shown for a computed amount: the number text, completed.
Text amount_text_of(float value);

enum class AmountVerdict { passes, has_comma, not_a_number };

// The amount test on a completed text: a comma anywhere is reported first,
// then any character outside allowed_chars.
AmountVerdict amount_verdict(const Text& amount, const Text& allowed_chars);

}  // namespace balancer
