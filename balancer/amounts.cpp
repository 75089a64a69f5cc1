// Completing amount texts, rounding to cents and the amount test.
#include "balancer/amounts.h"

#include "platform/base/numbers.h"

namespace balancer {

Text normalise_amount(const Text& amount) {
  const std::size_t length = amount.size();
  const std::size_t found = amount.find('.');
  // p counts from 1; without a point it stands just after the text.
  const std::size_t p = found == Text::npos ? length + 1 : found + 1;
  if (p - 1 == length) return amount + ".00";
  if (length == p) return amount + "00";
  if (p + 1 == length) return amount + "0";
  return amount;
}

float round_cents(float x) {
  const float scaled = x * 100.0f;
  const float shifted = scaled + 0.5f;
  const float whole = orrery::floor_int(shifted);
  const float cents = whole / 100.0f;
  return cents;
}

Text amount_text_of(float value) { return normalise_amount(orrery::number_text(value)); }

AmountVerdict amount_verdict(const Text& amount, const Text& allowed_chars) {
  if (amount.find(',') != Text::npos) return AmountVerdict::has_comma;
  for (const char ch : amount) {
    if (allowed_chars.find(ch) == Text::npos) return AmountVerdict::not_a_number;
  }
  return AmountVerdict::passes;
}

}  // namespace balancer
