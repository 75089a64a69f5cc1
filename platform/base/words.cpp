// A command line's words, split at blanks and joined again.
#include "platform/base/words.h"

namespace orrery {

// Runs of blanks, and blanks at either end, give no empty words: " a  b" yields "a" and "b".
std::vector<std::string> split_at_blanks(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char ch : text) {
    if (ch == ' ' || ch == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string's content is unspecified, so it is cleared before the next word.
      word.clear();
    } else {
      word += ch;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// An empty list gives an empty text.
std::string join_with_blanks(std::span<const std::string> words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) text += (i > 0 ? " " : "") + words[i];
  return text;
}

}  // namespace orrery
