// Strict reading of counts.
#include "matcher/counts.h"

#include <cstddef>

#include "platform/base/numbers.h"

namespace matcher {
namespace {

// Checks the form of a count by hand before converting it: outer blanks are cut off, then one
// optional sign, digits and at most one point are let through. The conversion therefore meets no
// exponent, inner blank or trailing word.
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<float> whole_number(const orrery::Text& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && is_blank(text[begin])) ++begin;
  while (end > begin && is_blank(text[end - 1])) --end;
  const orrery::Text number = text.substr(begin, end - begin);

  std::size_t pos = 0;
  if (pos < number.size() && (number[pos] == '+' || number[pos] == '-')) ++pos;
  bool digits = false;
  bool point = false;
  for (; pos < number.size(); ++pos) {
    if (is_digit(number[pos])) {
      digits = true;
    } else if (number[pos] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // Blank text, a lone "-" and a lone "." pass the loop and are refused here.
  if (!digits) return std::nullopt;

  const float value = orrery::text_number(number);
  // "3.0" equals its floor and passes; "3.5" does not.
  if (orrery::floor_int(value) != value) return std::nullopt;
  return value;
}

}  // namespace matcher
