// The source a person writes for a quiz: UTF-8 text of "item<TAB>answer"
// lines, or a CSV file with the same two columns as spreadsheets save it;
// the first line holds the two headings.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "matcher/quizlib/quiz_rules.h"

namespace quizlib {

enum class SourceForm { tabs, commas };

// Comma-separated for a name ending in .csv (any case); otherwise
// tab-separated when the first line holds a tab, else comma-separated.
SourceForm source_form(const std::string& path, std::string_view bytes);

// A source that cannot be made into a quiz: every reason, each as "NAME,
// line N: reason", in the order of the lines.
class SourceRefused : public std::runtime_error {
 public:
  explicit SourceRefused(std::vector<std::string> reasons);
  const std::vector<std::string>& reasons() const { return reasons_; }

 private:
  std::vector<std::string> reasons_;
};

struct MadeQuiz {
  Quiz quiz;
  std::vector<std::string> notes;  // "NAME, line N: items 2 and 5 have the same answer ..."
};

// The quiz of a source; name is used in the messages. Lines of blanks only
// are passed over; columns after the second must be empty. Throws
// SourceRefused.
MadeQuiz quiz_from_source(const std::string& name, std::string_view bytes, SourceForm form);

// A quiz in the source form, tab-separated with LF line ends, from which
// quiz_from_source gives the same quiz back.
std::string source_text(const Quiz& quiz);

}  // namespace quizlib
