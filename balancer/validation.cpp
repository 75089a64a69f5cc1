// The checks every typed value passes before it is stored: the length test
// for dates and identifiers, and the amount test, with their messages.
#include "balancer/amounts.h"
#include "balancer/balancer.h"

namespace balancer {

bool Balancer::length_test() {
  if (state.field_result.size() <= 17) return true;
  error_report(state.id_limit_lines[0], state.id_limit_lines[1]);
  rt_.print_line();
  return false;
}

bool Balancer::amount_test(const Text& amount, std::string_view cancel_hint) {
  switch (amount_verdict(amount, state.amount_chars)) {
    case AmountVerdict::passes: return true;
    case AmountVerdict::has_comma: error_report(state.no_commas_message); return false;
    case AmountVerdict::not_a_number: error_report(state.numbers_only_message, cancel_hint); return false;
  }
  return false;
}

void Balancer::normalise_amount() { state.amount_text = balancer::normalise_amount(state.amount_text); }

}  // namespace balancer
