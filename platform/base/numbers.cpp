// Number texts and conversions in single precision: how numbers look on the
// screen and on paper, and how texts typed or read from files become numbers.
#include "platform/base/numbers.h"

#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

#include "platform/base/failure.h"

namespace orrery {

namespace {

// Digits of a number rounded to seven significant places, without trailing
// zeros, and the decimal exponent of the first digit.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal seven_digits(float magnitude) {
  // Scientific form with six digits after the point rounds the exact binary
  // value to seven significant digits. Only the digits and the exponent are
  // read back, so the locale's decimal point does not matter.
  char buffer[48] = {};
  std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(magnitude));
  const std::string text(buffer);
  Decimal decimal;
  const std::size_t e_pos = text.find('e');
  for (std::size_t i = 0; i < e_pos; ++i) {
    if (text[i] >= '0' && text[i] <= '9') decimal.digits.push_back(text[i]);
  }
  decimal.exponent = std::atoi(text.c_str() + e_pos + 1);
  while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();
  return decimal;
}

bool is_blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n'; }
bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

int hex_value(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// strtof in the "C" locale, whatever locale a back end has set for the
// terminal: a decimal point is always a point.
float parse_float_c(const std::string& text) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  errno = 0;
  float value = strtof_l(text.c_str(), nullptr, c_locale);
  if (std::isinf(value)) value = std::copysign(FLT_MAX, value);
  return value;
}

}  // namespace

Text number_text(float value) {
  if (std::isnan(value)) value = FLT_MAX;
  if (std::isinf(value)) value = std::copysign(FLT_MAX, value);
  if (value == 0.0f) return " 0";

  const Text sign = std::signbit(value) ? "-" : " ";
  const Decimal d = seven_digits(std::fabs(value));
  const int digit_count = static_cast<int>(d.digits.size());
  const int after_point = std::max(0, digit_count - 1 - d.exponent);

  if (d.exponent < 7 && after_point <= 7) {
    Text text = sign;
    if (d.exponent < 0) {
      text += '.';
      text.append(static_cast<std::size_t>(-d.exponent - 1), '0');
      text += d.digits;
    } else if (d.exponent >= digit_count - 1) {
      text += d.digits;
      text.append(static_cast<std::size_t>(d.exponent - (digit_count - 1)), '0');
    } else {
      const auto whole = static_cast<std::size_t>(d.exponent + 1);
      text += d.digits.substr(0, whole);
      text += '.';
      text += d.digits.substr(whole);
    }
    return text;
  }

  Text text = sign;
  text += d.digits[0];
  if (digit_count > 1) {
    text += '.';
    text += d.digits.substr(1);
  }
  text += 'E';
  text += d.exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(d.exponent);
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return text;
}

float text_number(const Text& text) {
  std::size_t pos = 0;
  while (pos < text.size() && is_blank(text[pos])) ++pos;

  if (pos + 1 < text.size() && text[pos] == '&' && (text[pos + 1] == 'H' || text[pos + 1] == 'h')) {
    pos += 2;
    unsigned pattern = 0;
    for (int count = 0; count < 4 && pos < text.size() && hex_value(text[pos]) >= 0; ++count, ++pos) {
      pattern = pattern * 16 + static_cast<unsigned>(hex_value(text[pos]));
    }
    // Four hexadecimal digits are a 16-bit word: from 8000 up it is negative.
    const int word = pattern >= 0x8000u ? static_cast<int>(pattern) - 0x10000 : static_cast<int>(pattern);
    return static_cast<float>(word);
  }

  std::string collected;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) collected += text[pos++];
  bool any_digit = false;
  while (pos < text.size() && is_digit(text[pos])) {
    collected += text[pos++];
    any_digit = true;
  }
  if (pos < text.size() && text[pos] == '.') {
    collected += text[pos++];
    while (pos < text.size() && is_digit(text[pos])) {
      collected += text[pos++];
      any_digit = true;
    }
  }
  if (!any_digit) return 0.0f;

  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e' || text[pos] == 'D' || text[pos] == 'd')) {
    std::size_t look = pos + 1;
    std::string exponent = "E";
    if (look < text.size() && (text[look] == '+' || text[look] == '-')) exponent += text[look++];
    if (look < text.size() && is_digit(text[look])) {
      while (look < text.size() && is_digit(text[look])) exponent += text[look++];
      collected += exponent;
    }
  }
  return parse_float_c(collected);
}

int round_int(float value) {
  const float nearest = std::nearbyint(value);
  if (!(nearest >= -32768.0f && nearest <= 32767.0f)) throw Failure("overflow");
  return static_cast<int>(nearest);
}

float floor_int(float value) { return std::floor(value); }

}  // namespace orrery
