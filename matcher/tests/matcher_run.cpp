// Script-mode runs of matcher for its end-to-end tests.
#include "matcher/tests/matcher_run.h"

#include <algorithm>
#include <stdexcept>

namespace matcher_test {

std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// The count is taken from the pairs, so it agrees with the lines that follow. One pair gives five
// lines: two headings, "1", the item and its answer.
std::string quiz_text(const std::string& item_heading, const std::string& answer_heading, const Pairs& pairs) {
  std::vector<std::string> lines{item_heading, answer_heading, std::to_string(pairs.size())};
  for (const auto& [item, answer] : pairs) {
    lines.push_back(item);
    lines.push_back(answer);
  }
  return crlf(lines);
}

std::string catalogue_text(const Pairs& quizzes) {
  std::vector<std::string> lines{"Quizzes made by the test", "name, file", std::to_string(quizzes.size())};
  for (const auto& [name, file] : quizzes) {
    // A bare comma would end the name early: Capitals, Europe has to be written in quotes to stay
    // one field.
    const bool quote = name.find(',') != std::string::npos;
    lines.push_back((quote ? "\"" + name + "\"" : name) + "," + file);
  }
  // The reader expects a number after the last quiz and refuses a catalogue that ends without one.
  lines.push_back("0");
  return crlf(lines);
}

orrery::testing::ScriptResult run_matcher(const std::string& keys, const Files& files, const std::string& clock) {
  orrery::testing::RunOptions options;
  options.files = files;
  // The run's own folder: only the files the test made are there.
  options.disk = ".";
  options.env["ORRERY_CLOCK"] = clock;
  return orrery::testing::run_script(MATCHER_PATH, keys, options);
}

std::vector<std::string> board_answers(const orrery::testing::Dump& dump, int n) {
  std::vector<std::string> answers;
  for (int p = 1; p <= n; ++p) {
    std::string answer = dump.row(p + 2).substr(20, 19);
    // For a blank field find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole string
    // is erased. Blanks at the end of an answer are lost here too.
    answer.erase(answer.find_last_not_of(' ') + 1);
    answers.push_back(answer);
  }
  return answers;
}

// Gives 0 when no row is marked and -1 when more than one is, so a stray second mark cannot pass
// for a good result.
int marked_row(const orrery::testing::Dump& dump, int col, int first_row, int last_row) {
  int found = 0;
  for (int row = first_row; row <= last_row; ++row) {
    if (dump.attribute(row, col) == 0x70) {
      if (found != 0) return -1;
      found = row;
    }
  }
  return found;
}

// Positions 2 and 5 give Down, Space, three times Down, Space. Sequences can be joined because a
// drop returns the mark to position 1.
std::string exchange_keys(int from, int to) {
  std::string keys;
  for (int p = 1; p < from; ++p) keys += "Down ";
  keys += "Space ";
  for (int p = from; p < to; ++p) keys += "Down ";
  for (int p = from; p > to; --p) keys += "Up ";
  return keys + "Space ";
}

// Settles the positions from the top by selection. From B, C, A to A, B, C it exchanges 1 with 3,
// giving A, C, B, and then 2 with 3. The copy in from follows the board after each exchange.
std::string arrange_keys(std::vector<std::string> from, const std::vector<std::string>& to) {
  std::string keys;
  for (std::size_t p = 0; p < to.size(); ++p) {
    if (from[p] == to[p]) continue;
    // The search starts after p, so positions already settled are not disturbed. A missing answer
    // gives q equal to the size, which is caught below.
    const auto q = static_cast<std::size_t>(std::find(from.begin() + static_cast<long>(p) + 1, from.end(), to[p]) -
                                            from.begin());
    if (q >= from.size()) throw std::logic_error("the arrangements hold different answers");
    std::swap(from[p], from[q]);
    keys += exchange_keys(static_cast<int>(p) + 1, static_cast<int>(q) + 1);
  }
  return keys;
}

const Pairs& eight_rivers() {
  static const Pairs pairs{{"London", "Thames"}, {"Paris", "Seine"},   {"Rome", "Tiber"},
                           {"Cairo", "Nile"},    {"Vienna", "Danube"}, {"Prague", "Vltava"},
                           {"Warsaw", "Vistula"}, {"Dresden", "Elbe"}};
  return pairs;
}

std::vector<std::string> answers_of(const Pairs& pairs) {
  std::vector<std::string> answers;
  for (const auto& pair : pairs) answers.push_back(pair.second);
  return answers;
}

}  // namespace matcher_test
