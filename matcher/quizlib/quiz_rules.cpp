// The rules of a quiz's texts, from the widths of matcher's screens.
#include "matcher/quizlib/quiz_rules.h"

#include <map>

#include "matcher/matcher_state.h"
#include "matcher/quizlib/quiz_text.h"

namespace quizlib {
namespace {

using Kind = TextPlace::Kind;

// Judges the texts of a quiz one at a time and then across items, and maps each text to its line
// in the quiz file. judge_text does the work for both quiz_findings and text_findings, so a single
// text and a whole quiz are held to the same rules. Places carry item numbers that start at 1,
// which the messages and quiz_file_line rely on. quiz_file_bytes writes the lines in the order
// that quiz_file_line counts them, so the two must change together.
std::string place_name(const TextPlace& place) {
  switch (place.kind) {
    case Kind::item_heading:
      return "the heading of the items";
    case Kind::answer_heading:
      return "the heading of the answers";
    case Kind::item:
      return "item " + std::to_string(place.item);
    case Kind::answer:
      break;
  }
  return "the answer of item " + std::to_string(place.item);
}

// Both headings share one width. The answer case leaves the switch for the final return, so there
// is a width for each kind.
int width_of(Kind kind) {
  switch (kind) {
    case Kind::item_heading:
    case Kind::answer_heading:
      return matcher::heading_width;
    case Kind::item:
      return matcher::item_width;
    case Kind::answer:
      break;
  }
  return matcher::answer_width;
}

void judge_text(const TextPlace& place, const Text& text, std::vector<Finding>& findings) {
  const bool heading = place.kind == Kind::item_heading || place.kind == Kind::answer_heading;
  const std::string name = place_name(place);
  // An empty heading is accepted, an empty item or answer is not.
  if (text.empty() && !heading) findings.push_back({place, name + " is empty", false});
  const auto width = static_cast<std::size_t>(width_of(place.kind));
  // Tells what would be lost: with a width of 20, an item of 23 characters is quoted whole and
  // then as its first 20. A text of exactly the width passes.
  if (text.size() > width) {
    findings.push_back({place,
                        name + " " + in_quotes(text) + " is " + std::to_string(text.size()) +
                            " characters long; the screen shows at most " + std::to_string(width) + ": " +
                            in_quotes(text.substr(0, width)),
                        false});
  }
  for (const char ch : text) {
    if (const auto why = unusable_character(static_cast<std::uint8_t>(ch))) {
      // The last flag marks the finding unusable, which makes show refuse the quiz. The other
      // findings leave it false.
      findings.push_back({place, name + " " + in_quotes(text) + " holds a character that cannot stand in a quiz: " + *why,
                          false, true});
      break;
    }
  }
}

std::string item_list(const std::vector<int>& items) {
  std::string text = "items ";
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The last number is joined by "and", those before it by commas: 2, 5 and 9 give "items 2, 5
    // and 9".
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += std::to_string(items[i]);
  }
  return text;
}

}  // namespace

std::vector<Finding> quiz_findings(const Quiz& quiz) {
  std::vector<Finding> findings;
  judge_text({Kind::item_heading, 0}, quiz.item_heading, findings);
  judge_text({Kind::answer_heading, 0}, quiz.answer_heading, findings);
  std::map<Text, std::vector<int>> items_of_answer;
  for (std::size_t i = 0; i < quiz.pairs.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    judge_text({Kind::item, k}, quiz.pairs[i].first, findings);
    judge_text({Kind::answer, k}, quiz.pairs[i].second, findings);
    // Empty answers are left out, as each has been reported as empty and would otherwise be called
    // shared as well.
    if (!quiz.pairs[i].second.empty()) items_of_answer[quiz.pairs[i].second].push_back(k);
  }
  // Told in the order of the items, whatever the order of the answers.
  std::map<int, Finding> shared;
  for (const auto& [answer, items] : items_of_answer) {
    if (items.size() < 2) continue;
    // The first item serves as key, and no two groups can collide on it, since an item has one
    // answer. If items 1 and 4 share "zinc" and items 2 and 3 share "acid", the loop meets "acid"
    // first, yet "zinc" is told first.
    shared.emplace(items.front(),
                   Finding{{Kind::answer, items.front()},
                           item_list(items) + " have the same answer " + in_quotes(answer) +
                               "; they are interchangeable when scored",
                           true});
  }
  for (auto& [item, finding] : shared) findings.push_back(std::move(finding));
  return findings;
}

// For a text that stands alone; shared answers need the whole quiz and are not looked for here.
std::vector<Finding> text_findings(const TextPlace& place, const Text& text) {
  std::vector<Finding> findings;
  judge_text(place, text, findings);
  return findings;
}

int quiz_file_line(const TextPlace& place) {
  switch (place.kind) {
    case Kind::item_heading:
      return 1;
    case Kind::answer_heading:
      return 2;
    case Kind::item:
      return 2 * place.item + 2;
    case Kind::answer:
      break;
  }
  return 2 * place.item + 3;
}

std::string quiz_file_bytes(const Quiz& quiz) {
  std::string bytes;
  const auto line = [&bytes](const Text& text) { bytes += text + "\r\n"; };
  line(quiz.item_heading);
  line(quiz.answer_heading);
  // Taken from the pairs themselves, so the count cannot differ from the lines that follow. Two
  // pairs make a file of 7 lines, the last one also closed by CR LF.
  line(std::to_string(quiz.pairs.size()));
  for (const auto& [item, answer] : quiz.pairs) {
    line(item);
    line(answer);
  }
  return bytes;
}

}  // namespace quizlib
