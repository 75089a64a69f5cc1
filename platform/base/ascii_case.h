// ASCII letters without regard to case, as DOS takes names: file names,
// program names, device names, music commands and the menu's marks. Other
// bytes are kept as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orrery {

constexpr char ascii_upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }
constexpr char ascii_lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

inline std::string ascii_upper(std::string_view text) {
  std::string result(text);
  for (char& ch : result) ch = ascii_upper(ch);
  return result;
}

inline std::string ascii_lower(std::string_view text) {
  std::string result(text);
  for (char& ch : result) ch = ascii_lower(ch);
  return result;
}

constexpr bool same_but_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  }
  return true;
}

}  // namespace orrery
