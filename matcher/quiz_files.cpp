// Reading the catalogue "UTILITY.DAT" and the quiz files it names. Counts
// that do not fit the tables and files that end too early are refused with
// a message naming the file, so nothing is ever read past a table's end.
#include <functional>
#include <string>

#include "matcher/counts.h"
#include "matcher/matcher.h"

namespace matcher {
namespace {

using orrery::Failure;
using orrery::File;
using orrery::FileMode;

constexpr File data_file{1};
// How much of a refused count the message quotes.
constexpr std::size_t quoted_length = 20;

Text quoted(const Text& text) {
  Text shown = text.substr(0, quoted_length);
  if (text.size() > quoted_length) shown += "...";
  return "\"" + shown + "\"";
}

Text count_text(int count) { return std::to_string(count); }

// A read that may meet the end of the file: the platform's own failure is
// replaced by one that says what was still expected.
template <typename Refusal = Failure, typename Read>
auto read_or_refuse(Read read, const std::function<Text()>& ended) {
  try {
    return read();
  } catch (const Failure&) {
    throw Refusal(ended());
  }
}

// Opens name as file 1 for read, and closes it again whether read succeeds
// or is refused, so that the next file can be opened as file 1.
void read_data_file(orrery::Runtime& rt, const Text& name, const std::function<void()>& read) {
  rt.open_file(name, FileMode::input, data_file);
  try {
    read();
  } catch (const Failure&) {
    rt.close_file(data_file);
    throw;
  }
  rt.close_file(data_file);
}

// The quiz table as read from one file, kept apart until the whole file has
// been accepted, so that a refused file leaves the previous quiz intact.
struct QuizTable {
  Text item_heading;
  Text answer_heading;
  float item_count = 0;
  Entries<Text, max_items> items;
  Entries<Text, max_items> answers;
};

QuizTable read_quiz_table(orrery::Runtime& rt, const Text& name) {
  QuizTable table;
  auto whole_line = [&](int line, const Text& what) {
    return read_or_refuse<QuizRefused>([&] { return rt.read_line(data_file); },
                          [&] { return name + " ends before line " + std::to_string(line) + " (" + what + ")"; });
  };

  table.item_heading = whole_line(1, "the heading of the items");
  table.answer_heading = whole_line(2, "the heading of the answers");
  // The count stands alone on its line; reading the whole line lets
  // anything else on it be refused rather than taken as the first item.
  const Text count_line = whole_line(3, "the number of items");
  const auto count = whole_number(count_line);
  if (!count || *count < 1 || *count > static_cast<float>(max_items)) {
    throw QuizRefused(name + ", line 3: the number of items must be a whole number from 1 to " +
                      count_text(max_items) + ", not " + quoted(count_line));
  }
  table.item_count = *count;

  const int n = orrery::round_int(table.item_count);
  for (int k = 1; k <= n; ++k) {
    table.items[k] = whole_line(2 * k + 2, "item " + std::to_string(k));
    table.answers[k] = whole_line(2 * k + 3, "the answer of item " + std::to_string(k));
  }
  return table;
}

}  // namespace

void Matcher::load_catalogue(const Text& catalogue_file) {
  auto& s = state;
  const Text& name = catalogue_file;
  read_data_file(rt, name, [&] {
    auto ended = [&](const Text& what) {
      return [&name, what] { return name + " ends too early: " + what + " is missing"; };
    };
    read_or_refuse([&] { return rt.read_line(data_file); }, ended("line 1"));
    read_or_refuse([&] { return rt.read_line(data_file); }, ended("line 2"));

    const Text count_item = read_or_refuse([&] { return rt.read_item(data_file); }, ended("the number of quizzes"));
    const auto count = whole_number(count_item);
    if (!count || *count < 1 || *count > static_cast<float>(max_quizzes)) {
      throw Failure(name + ", line 3: the number of quizzes must be a whole number from 1 to " +
                    count_text(max_quizzes) + ", not " + quoted(count_item));
    }
    s.quiz_count = *count;

    const int q = orrery::round_int(s.quiz_count);
    for (int i = 1; i <= q; ++i) {
      const Text number = std::to_string(i);
      s.quiz_names[i] = read_or_refuse([&] { return rt.read_item(data_file); }, ended("the name of quiz " + number));
      s.quiz_files[i] = read_or_refuse([&] { return rt.read_item(data_file); }, ended("the file of quiz " + number));
    }
    // The closing number means nothing but must be there: a catalogue
    // without it has lost its end.
    read_or_refuse([&] { return rt.read_number_item(data_file); }, ended("the number after the last quiz"));
  });
}

void Matcher::load_quiz() {
  auto& s = state;
  // A catalogue line with nothing after its comma: no file could be meant.
  if (s.quiz_file.empty()) throw QuizRefused(Text(catalogue_name) + " gives this quiz no file name");
  QuizTable table;
  read_data_file(rt, s.quiz_file, [&] { table = read_quiz_table(rt, s.quiz_file); });

  s.item_heading = table.item_heading;
  s.answer_heading = table.answer_heading;
  s.item_count = table.item_count;
  const int n = orrery::round_int(s.item_count);
  for (int k = 1; k <= n; ++k) {
    s.items[k] = table.items[k];
    s.answers[k] = table.answers[k];
  }
}

}  // namespace matcher
