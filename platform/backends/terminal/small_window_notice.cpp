// Word wrap of the small-window notice.
#include "platform/backends/terminal/small_window_notice.h"

#include <string_view>

namespace orrery {
namespace {

// The size, written with blanks, that must stay on one line.
constexpr std::string_view screen_size = "80 x 25";

// The words of a text; the screen size counts as one.
std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    // Blanks are skipped above, so a word starts here; the size is matched before the search for a
    // blank, which would otherwise end the word at "80".
    std::size_t end = text.substr(at, screen_size.size()) == screen_size ? at + screen_size.size() : text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

std::vector<std::string> wrap(std::string_view text, int columns) {
  // At least 1, so that a cut word keeps its first character, which is no blank; back() below
  // needs a word that is not empty.
  const auto width = static_cast<std::size_t>(columns < 1 ? 1 : columns);
  std::vector<std::string> lines;
  std::string line;
  for (std::string word : words_of(text)) {
    if (word.size() > width) {
      // The cut can fall just after a blank inside the screen size: at width 3 "80 " becomes "80".
      word.resize(width);
      while (word.back() == ' ') word.pop_back();
    }
    // The 1 is the joining blank. At width 20 "Please make this" (16) and "window" would take 23,
    // so a new line starts.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> notice_lines(int columns, int rows) {
  std::vector<std::string> lines = wrap(small_window_notice, columns);
  const std::vector<std::string> hint = wrap(small_window_quit_hint, columns);
  const auto room = static_cast<std::size_t>(rows < 0 ? 0 : rows);
  // At 20 columns the request takes three lines and the hint one, so the blank line needs five
  // rows.
  if (lines.size() + 1 + hint.size() <= room) lines.emplace_back();
  lines.insert(lines.end(), hint.begin(), hint.end());
  // Cuts from the end, so the hint goes before the request does.
  if (lines.size() > room) lines.resize(room);
  return lines;
}

}  // namespace orrery
