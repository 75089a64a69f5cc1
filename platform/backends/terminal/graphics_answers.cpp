// Parsing the terminal's answers to the graphics queries. Each answer is a
// control sequence of its own form; anything else read meanwhile is a key.
#include "platform/backends/terminal/graphics_answers.h"

#include <charconv>
#include <vector>

namespace orrery {
namespace {

constexpr char esc = '\x1b';

// A cell size for the rare terminal that tells none: the common 10 x 20.
constexpr int fallback_cell_width_px = 10;
constexpr int fallback_cell_height_px = 20;

// The numbers of a parameter text "62;4;6".
std::vector<int> parameters(std::string_view text) {
  std::vector<int> numbers;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    int value = -1;
    std::from_chars(text.data() + start, text.data() + end, value);
    numbers.push_back(value);
    start = end + 1;
  }
  return numbers;
}

// The length of a complete CSI sequence at the start of text (which starts
// with ESC [), 0 when it is cut off.
std::size_t csi_length(std::string_view text) {
  for (std::size_t i = 2; i < text.size(); ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch >= 0x40 && ch <= 0x7E) return i + 1;
  }
  return 0;
}

}  // namespace

std::string graphics_queries(bool ask_kitty) {
  std::string queries;
  // A 1 x 1 image of direct data that is only checked, never stored.
  if (ask_kitty) queries += "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  queries += "\x1b[16t";
  queries += "\x1b[c";
  return queries;
}

void take_answers(std::string& pending, TerminalAnswers& answers, std::string& keys) {
  std::size_t at = 0;
  const std::string_view text = pending;
  while (at < text.size()) {
    const std::string_view rest = text.substr(at);
    if (rest[0] != esc) {
      keys += rest[0];
      ++at;
      continue;
    }
    if (rest.size() < 2) break;  // cut off: wait for more
    if (rest[1] == '_') {
      const std::size_t end = rest.find("\x1b\\");
      if (end == std::string_view::npos) break;
      const std::string_view body = rest.substr(2, end - 2);
      if (body.starts_with("G") && body.find(";OK") != std::string_view::npos) answers.kitty = true;
      at += end + 2;
      continue;
    }
    if (rest[1] == '[') {
      const std::size_t length = csi_length(rest);
      if (length == 0) break;
      const std::string_view body = rest.substr(2, length - 3);
      const char final = rest[length - 1];
      if (final == 'c' && body.starts_with("?")) {
        for (const int p : parameters(body.substr(1)))
          if (p == 4) answers.sixel = true;
        answers.finished = true;
      } else if (final == 't' && body.starts_with("6;")) {
        const auto numbers = parameters(body);
        if (numbers.size() == 3 && believable_cell_size(numbers[2], numbers[1])) {
          answers.cell_height_px = numbers[1];
          answers.cell_width_px = numbers[2];
        }
      } else {
        keys.append(rest.substr(0, length));  // a key's own sequence (an arrow)
      }
      at += length;
      continue;
    }
    keys += rest[0];
    ++at;
  }
  pending.erase(0, at);
}

bool believable_cell_size(int width_px, int height_px) {
  return width_px >= 2 && width_px <= 128 && height_px >= 4 && height_px <= 256;
}

TerminalGeometry terminal_geometry(int columns, int rows, int window_width_px, int window_height_px,
                                   const TerminalAnswers& answers) {
  TerminalGeometry g{columns, rows, fallback_cell_width_px, fallback_cell_height_px};
  if (columns <= 0 || rows <= 0) return g;
  const int from_window_w = window_width_px / columns;
  const int from_window_h = window_height_px / rows;
  if (believable_cell_size(from_window_w, from_window_h)) {
    g.cell_width_px = from_window_w;
    g.cell_height_px = from_window_h;
  } else if (believable_cell_size(answers.cell_width_px, answers.cell_height_px)) {
    g.cell_width_px = answers.cell_width_px;
    g.cell_height_px = answers.cell_height_px;
  }
  return g;
}

GraphicsWay choose_graphics_way(Graphics setting, const TerminalAnswers& answers) {
  switch (setting) {
    case Graphics::sixel: return GraphicsWay::sixel;
    case Graphics::kitty: return GraphicsWay::kitty;
    case Graphics::symbols: return GraphicsWay::symbols;
    case Graphics::automatic: break;
  }
  if (answers.sixel) return GraphicsWay::sixel;
  if (answers.kitty) return GraphicsWay::kitty;
  return GraphicsWay::symbols;
}

}  // namespace orrery
