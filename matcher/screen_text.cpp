// Fitting texts into screen fields.
#include "matcher/screen_text.h"

#include <cstddef>
#include <vector>

namespace matcher {

using orrery::Text;

// Cuts, pads or wraps a text to a width counted in characters of one byte each. A negative width
// counts as 0 when cutting or filling, so the result is empty.
Text cut_to(const Text& text, int width) {
  const auto limit = static_cast<std::size_t>(width < 0 ? 0 : width);
  return text.size() <= limit ? text : text.substr(0, limit);
}

Text fill_to(const Text& text, int width) {
  Text field = cut_to(text, width);
  field.resize(static_cast<std::size_t>(width < 0 ? 0 : width), ' ');
  return field;
}

std::vector<Text> wrap_words(const Text& text, int width) {
  // At least 1, because the loop that breaks long words takes this many characters off each time
  // and would never end at 0.
  const auto limit = static_cast<std::size_t>(width < 1 ? 1 : width);
  std::vector<Text> lines;
  Text line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    std::size_t end = text.find(' ', pos);
    if (end == Text::npos) end = text.size();
    Text word = text.substr(pos, end - pos);
    pos = end;
    // With a limit of 4, "abcdefghij" gives the lines "abcd" and "efgh"; "ij" goes on as an
    // ordinary word that later words may join.
    while (word.size() > limit) {
      if (!line.empty()) lines.push_back(line);
      lines.push_back(word.substr(0, limit));
      line.clear();
      word.erase(0, limit);
    }
    if (word.empty()) continue;
    if (line.empty()) {
      line = word;
    } else if (line.size() + 1 + word.size() <= limit) {
      line += ' ';
      line += word;
    } else {
      lines.push_back(line);
      line = word;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace matcher
