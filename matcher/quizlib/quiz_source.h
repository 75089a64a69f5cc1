// The source a person writes for a quiz: UTF-8 text of "item<TAB>answer"
// lines, or a CSV file with the same two columns as spreadsheets save it;
// the first line holds the two headings.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "matcher/quizlib/quiz_rules.h"

namespace quizlib {

enum class SourceForm { tabs, commas };

// Comma-separated for a name ending in .csv (any case); otherwise
// tab-separated when the first line holds a tab, else comma-separated.
// bytes is the source from its start: the whole, or its first line.
SourceForm source_form(const std::string& path, std::string_view bytes);

// A line longer than this is refused whole: a line holds two texts of at
// most 20 characters, so such a line is a mistake (another kind of file),
// and a reader of a file need hold no more of it than this and a byte.
inline constexpr std::size_t source_line_limit_bytes = 4096;

// The mark some editors write at the start of UTF-8 text; a source's first
// line is read without it.
inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

struct MadeQuiz {
  Quiz quiz;
  std::vector<std::string> notes;  // "NAME, line N: items 2 and 5 have the same answer ..."
};

// Reads a source a line at a time, holding no more than one quiz: each
// fault is told as soon as its line is read, as "NAME, line N: reason".
// Lines of blanks only are passed over; columns after the second must be
// empty.
class SourceReader {
 public:
  using Refuse = std::function<void(int line, const std::string& message)>;
  SourceReader(std::string name, SourceForm form, Refuse refuse);

  // The next line, without its line end (and the first without a byte order
  // mark).
  void take_line(std::string_view line);

  // True once the lines hold more items than a quiz: no line after them can
  // make the source a quiz.
  bool over_limit() const;

  // Ends a source given to its end: what only the whole shows is refused
  // (no lines, no items, too many). The quiz with its notes, or nothing
  // when anything was refused.
  std::optional<MadeQuiz> end();

  // Ends a source whose reading was stopped once over_limit() held.
  void end_at_limit();

 private:
  enum class LineKind { texts, refused, blank };
  void refuse(int line, const std::string& reason);
  LineKind split(std::string_view line, std::vector<std::string>& fields);
  void check_row(const std::vector<std::string>& fields);

  std::string name_;
  SourceForm form_;
  Refuse refuse_;
  int line_ = 0;             // of the last line taken, from 1
  int items_ = 0;            // the item rows so far
  int limit_line_ = 0;       // the line of the first item too many
  bool refused_ = false;
  Quiz quiz_;                // up to the limit
  std::vector<int> text_lines_;  // the line of the headings, then of each item kept
};

// A source that cannot be made into a quiz: every reason, in the order of
// the lines.
class SourceRefused : public std::runtime_error {
 public:
  explicit SourceRefused(std::vector<std::string> reasons);
  const std::vector<std::string>& reasons() const { return reasons_; }

 private:
  std::vector<std::string> reasons_;
};

// The quiz of a source held whole, every line of it read; name is used in
// the messages. Throws SourceRefused.
MadeQuiz quiz_from_source(const std::string& name, std::string_view bytes, SourceForm form);

// A quiz in the source form, tab-separated with LF line ends, from which
// quiz_from_source gives the same quiz back.
std::string source_text(const Quiz& quiz);

}  // namespace quizlib
