// Reading a quiz's source line by line, refusing what matcher could not show.
#include "matcher/quizlib/quiz_source.h"

#include <algorithm>

#include "matcher/matcher_state.h"
#include "matcher/quizlib/quiz_text.h"
#include "platform/base/ascii_case.h"

namespace quizlib {
namespace {

// Turns a written source into a Quiz, one line at a time. take_line numbers the line, split cuts
// it into fields, and check_row converts the two texts and judges them; a fault found on the way
// goes through refuse, which marks the source as refused and hands the message to the caller's
// callback. Lines must come in order, since the first is taken as the headings, and end or
// end_at_limit then closes the reading. quiz_from_source drives the reader over bytes held whole,
// and source_text writes a quiz back as tab-separated lines.
constexpr auto max_items = static_cast<std::size_t>(matcher::max_items);

// The fields of one CSV line: a field in double quotes may hold commas, and
// two double quotes stand for one. Throws std::runtime_error for a quoted
// field that is not closed on its line or is followed by more text.
std::vector<std::string> comma_fields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  for (;;) {
    std::string field;
    if (pos < line.size() && line[pos] == '"') {
      ++pos;
      for (;;) {
        if (pos >= line.size()) {
          throw std::runtime_error("a field in double quotes runs past the end of the line (a quiz text is one line)");
        }
        if (line[pos] == '"') {
          // The pair must be tested before a lone quote is taken as the close: "a""b",c gives the
          // fields a"b and c.
          if (pos + 1 < line.size() && line[pos + 1] == '"') {
            field += '"';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        field += line[pos++];
      }
      if (pos < line.size() && line[pos] != ',') {
        throw std::runtime_error("text follows the closing double quote of field " + std::to_string(fields.size() + 1) +
                                 " (a double quote inside a quoted field is written twice)");
      }
    } else {
      // A double quote that does not open the field is ordinary text here. Without a further comma
      // find gives npos, which min turns into the line's end.
      const std::size_t end = std::min(line.find(',', pos), line.size());
      field = std::string(line.substr(pos, end - pos));
      pos = end;
    }
    fields.push_back(std::move(field));
    // A comma at the very end leaves pos at line.size() after the step, so one more, empty field
    // is read: a,b, gives three fields. An empty line gives one.
    if (pos >= line.size()) return fields;
    ++pos;  // the comma
  }
}

// Double quotes mean nothing in this form, so a text may hold commas and quotes as they are. An
// empty line gives one empty field, as in comma_fields.
std::vector<std::string> tab_fields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t end = std::min(line.find('\t', pos), line.size());
    fields.emplace_back(line.substr(pos, end - pos));
    if (end >= line.size()) return fields;
    pos = end + 1;
  }
}

bool all_blank(const std::vector<std::string>& fields) {
  return std::all_of(fields.begin(), fields.end(),
                     [](const std::string& field) { return field.find_first_not_of(' ') == std::string::npos; });
}

std::string items_text(std::size_t count) { return std::to_string(count) + " items"; }

}  // namespace

// The base is initialised before reasons_, so the first reason is copied for what() before the
// vector is moved away.
SourceRefused::SourceRefused(std::vector<std::string> reasons)
    : std::runtime_error(reasons.empty() ? std::string("refused") : reasons.front()), reasons_(std::move(reasons)) {}

SourceForm source_form(const std::string& path, std::string_view bytes) {
  if (path.size() >= 4 && orrery::same_but_case(path.substr(path.size() - 4), ".csv")) return SourceForm::commas;
  if (bytes.starts_with(byte_order_mark)) bytes.remove_prefix(byte_order_mark.size());
  // Only the first line decides: a tab further down does not make the source tab-separated.
  const std::string_view first_line = bytes.substr(0, std::min(bytes.find('\n'), bytes.size()));
  return first_line.find('\t') != std::string_view::npos ? SourceForm::tabs : SourceForm::commas;
}

SourceReader::SourceReader(std::string name, SourceForm form, Refuse refuse)
    : name_(std::move(name)), form_(form), refuse_(std::move(refuse)) {}

void SourceReader::refuse(int line, const std::string& reason) {
  refused_ = true;
  refuse_(line, name_ + ", line " + std::to_string(line) + ": " + reason);
}

// Whether the line holds two texts, is refused (it still counts as an item
// or the headings), or is passed over.
SourceReader::LineKind SourceReader::split(std::string_view line, std::vector<std::string>& fields) {
  const bool heading = line_ == 1;
  if (line.size() > source_line_limit_bytes) {
    refuse(line_, "the line is more than " + std::to_string(source_line_limit_bytes) +
                      " bytes long, where a line holds two texts of at most 20 characters");
    return LineKind::refused;
  }
  try {
    fields = form_ == SourceForm::tabs ? tab_fields(line) : comma_fields(line);
  } catch (const std::runtime_error& error) {
    refuse(line_, error.what());
    return LineKind::refused;
  }
  if (!heading && all_blank(fields)) return LineKind::blank;
  // Spreadsheets save empty columns after the last one used.
  while (fields.size() > 2 && fields.back().empty()) fields.pop_back();
  // The trimming above stops at two, so a,,, still arrives here as two fields and its empty second
  // text is left for check_row to judge.
  if (fields.size() == 2) return LineKind::texts;
  const std::string wanted = heading ? "the two headings" : "an item and its answer";
  refuse(line_, std::to_string(fields.size()) + (fields.size() == 1 ? " column" : " columns") +
                    ", where a line holds two: " + wanted + ", separated by " +
                    (form_ == SourceForm::tabs ? "a tab" : "a comma") +
                    (form_ == SourceForm::commas && fields.size() > 2 ? " (a text with a comma goes in double quotes)"
                                                                      : ""));
  return LineKind::refused;
}

// The row's texts in code page 437, and what is wrong with them.
void SourceReader::check_row(const std::vector<std::string>& fields) {
  Text texts[2];
  bool converted = true;
  // Both texts are tried before the row is given up, so a line with two bad texts has both told.
  for (std::size_t f = 0; f < 2; ++f) {
    try {
      texts[f] = quiz_text_of(fields[f]);
    } catch (const std::runtime_error& error) {
      refuse(line_, error.what());
      converted = false;
    }
  }
  if (!converted) return;
  const bool heading = line_ == 1;
  // take_line has already counted this row, so items_ is its own number, from 1.
  const TextPlace places[2] = {
      heading ? TextPlace{TextPlace::Kind::item_heading, 0} : TextPlace{TextPlace::Kind::item, items_},
      heading ? TextPlace{TextPlace::Kind::answer_heading, 0} : TextPlace{TextPlace::Kind::answer, items_}};
  for (std::size_t f = 0; f < 2; ++f) {
    for (const Finding& finding : text_findings(places[f], texts[f])) refuse(line_, finding.text);
  }
  if (heading) {
    quiz_.item_heading = std::move(texts[0]);
    quiz_.answer_heading = std::move(texts[1]);
  } else if (static_cast<std::size_t>(items_) <= max_items) {
    // The last pair is the slot take_line added for this row. Rows past the limit have no slot:
    // their texts are checked, then dropped.
    quiz_.pairs.back() = {std::move(texts[0]), std::move(texts[1])};
  }
}

void SourceReader::take_line(std::string_view line) {
  ++line_;
  std::vector<std::string> fields;
  const LineKind kind = split(line, fields);
  if (kind == LineKind::blank) return;
  // A refused row still counts, so the items after it keep their numbers. A blank line has raised
  // line_ but not items_.
  if (line_ != 1) {
    ++items_;
    if (static_cast<std::size_t>(items_) == max_items + 1) limit_line_ = line_;
  }
  // Only a quiz's worth of texts is kept: the rest can only be refused.
  if (static_cast<std::size_t>(items_) <= max_items) {
    // Index 0 holds the line of the headings and index k that of item k. The slot is added even
    // for a refused row, which keeps pairs and text_lines_ in step with items_.
    text_lines_.push_back(line_);
    if (line_ != 1) quiz_.pairs.emplace_back();
  }
  if (kind == LineKind::texts) check_row(fields);
}

bool SourceReader::over_limit() const { return static_cast<std::size_t>(items_) > max_items; }

std::optional<MadeQuiz> SourceReader::end() {
  if (line_ == 0) {
    refuse(1, "the file is empty: its first line holds the two headings, each line after it an item and its answer");
  } else if (items_ == 0) {
    refuse(1, "the headings, but no items after them");
  } else if (over_limit()) {
    refuse(limit_line_, "item " + std::to_string(max_items + 1) + " of " + std::to_string(items_) +
                            ": a quiz holds at most " + items_text(max_items));
  }
  if (refused_) return std::nullopt;
  MadeQuiz made{quiz_, {}};
  // Faults in single texts were refused row by row and have ended the call above, so only the
  // notes are taken from this pass over the whole quiz.
  for (const Finding& finding : quiz_findings(made.quiz)) {
    if (!finding.note) continue;
    const bool heading = finding.place.kind == TextPlace::Kind::item_heading ||
                         finding.place.kind == TextPlace::Kind::answer_heading;
    const auto index = static_cast<std::size_t>(heading ? 0 : finding.place.item);
    const int line = index < text_lines_.size() ? text_lines_[index] : 1;
    made.notes.push_back(name_ + ", line " + std::to_string(line) + ": " + finding.text);
  }
  return made;
}

// Call it only once over_limit() holds: until then limit_line_ is 0. The message gives no total,
// unlike the one in end, because the rest was not counted.
void SourceReader::end_at_limit() {
  refuse(limit_line_, "item " + std::to_string(max_items + 1) + ": a quiz holds at most " + items_text(max_items) +
                          "; the source was read no further");
}

MadeQuiz quiz_from_source(const std::string& name, std::string_view bytes, SourceForm form) {
  std::vector<std::pair<int, std::string>> reasons;  // by line
  SourceReader reader(name, form, [&reasons](int line, const std::string& message) { reasons.emplace_back(line, message); });
  if (bytes.starts_with(byte_order_mark)) bytes.remove_prefix(byte_order_mark.size());
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    std::string_view line = bytes.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    reader.take_line(line);
    // min keeps the step within bounds when the last line has no LF. A final LF leaves nothing
    // over, so it adds no empty line.
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
  }
  std::optional<MadeQuiz> made = reader.end();
  if (made) return std::move(*made);
  // What only the whole source shows is told last; its line puts it in order.
  std::stable_sort(reasons.begin(), reasons.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> messages;
  messages.reserve(reasons.size());
  for (auto& reason : reasons) messages.push_back(std::move(reason.second));
  throw SourceRefused(std::move(messages));
}

// Read it back with SourceForm::tabs, since commas and quotes in the texts are written without any
// quoting.
std::string source_text(const Quiz& quiz) {
  std::string text = shown(quiz.item_heading) + "\t" + shown(quiz.answer_heading) + "\n";
  for (const auto& [item, answer] : quiz.pairs) text += shown(item) + "\t" + shown(answer) + "\n";
  return text;
}

}  // namespace quizlib
