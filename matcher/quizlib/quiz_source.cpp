// Reading a quiz's source line by line, refusing what matcher could not show.
#include "matcher/quizlib/quiz_source.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "matcher/matcher_state.h"
#include "matcher/quizlib/quiz_text.h"
#include "platform/base/ascii_case.h"

namespace quizlib {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

struct Row {
  int line = 0;
  std::vector<std::string> fields;  // UTF-8, as written
  bool usable = true;               // false once the line has been refused
};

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
      const std::size_t end = std::min(line.find(',', pos), line.size());
      field = std::string(line.substr(pos, end - pos));
      pos = end;
    }
    fields.push_back(std::move(field));
    if (pos >= line.size()) return fields;
    ++pos;  // the comma
  }
}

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

// The source's lines of text; a line end is LF or CR LF.
std::vector<std::string_view> source_lines(std::string_view bytes) {
  if (bytes.starts_with(byte_order_mark)) bytes.remove_prefix(byte_order_mark.size());
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    std::string_view line = bytes.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
  }
  return lines;
}

// The lines that hold texts, split into their fields: the first line (the
// headings) always, the others unless they hold blanks only. A line that
// cannot be split, or has not two columns, is refused and kept unusable.
std::vector<Row> source_rows(std::string_view bytes, SourceForm form,
                             const std::function<void(int, const std::string&)>& refuse) {
  const char* separator = form == SourceForm::tabs ? "a tab" : "a comma";
  std::vector<Row> rows;
  const auto lines = source_lines(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Row row{static_cast<int>(i) + 1, {}, true};
    const bool heading = i == 0;
    try {
      row.fields = form == SourceForm::tabs ? tab_fields(lines[i]) : comma_fields(lines[i]);
    } catch (const std::runtime_error& error) {
      refuse(row.line, error.what());
      row.usable = false;
      rows.push_back(std::move(row));
      continue;
    }
    if (!heading && all_blank(row.fields)) continue;
    // Spreadsheets save empty columns after the last one used.
    while (row.fields.size() > 2 && row.fields.back().empty()) row.fields.pop_back();
    if (row.fields.size() != 2) {
      const std::string wanted = heading ? "the two headings" : "an item and its answer";
      refuse(row.line, std::to_string(row.fields.size()) + (row.fields.size() == 1 ? " column" : " columns") +
                           ", where a line holds two: " + wanted + ", separated by " + separator +
                           (form == SourceForm::commas && row.fields.size() > 2
                                ? " (a text with a comma goes in double quotes)"
                                : ""));
      row.usable = false;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

SourceRefused::SourceRefused(std::vector<std::string> reasons)
    : std::runtime_error(reasons.empty() ? std::string("refused") : reasons.front()), reasons_(std::move(reasons)) {}

SourceForm source_form(const std::string& path, std::string_view bytes) {
  if (path.size() >= 4 && orrery::same_but_case(path.substr(path.size() - 4), ".csv")) return SourceForm::commas;
  const auto lines = source_lines(bytes);
  if (!lines.empty() && lines.front().find('\t') != std::string_view::npos) return SourceForm::tabs;
  return SourceForm::commas;
}

MadeQuiz quiz_from_source(const std::string& name, std::string_view bytes, SourceForm form) {
  std::vector<std::pair<int, std::string>> reasons;  // by line
  const auto refuse = [&](int line, const std::string& reason) { reasons.emplace_back(line, reason); };
  std::vector<Row> rows = source_rows(bytes, form, refuse);

  if (rows.empty()) {
    refuse(1, "the file is empty: its first line holds the two headings, each line after it an item and its answer");
  } else if (rows.size() == 1) {
    refuse(rows.front().line, "the headings, but no items after them");
  } else if (rows.size() - 1 > static_cast<std::size_t>(matcher::max_items)) {
    refuse(rows[static_cast<std::size_t>(matcher::max_items) + 1].line,
           "item " + std::to_string(matcher::max_items + 1) + " of " + std::to_string(rows.size() - 1) +
               ": a quiz holds at most " + std::to_string(matcher::max_items) + " items");
  }

  MadeQuiz made;
  std::vector<int> text_lines;  // the source line of each pair, from 1
  for (std::size_t r = 0; r < rows.size(); ++r) {
    Text texts[2];
    bool converted = true;
    for (std::size_t f = 0; f < 2 && rows[r].usable; ++f) {
      try {
        texts[f] = quiz_text_of(rows[r].fields[f]);
      } catch (const std::runtime_error& error) {
        refuse(rows[r].line, error.what());
        converted = false;
      }
    }
    rows[r].usable = rows[r].usable && converted;
    if (r == 0) {
      made.quiz.item_heading = texts[0];
      made.quiz.answer_heading = texts[1];
    } else {
      made.quiz.pairs.emplace_back(texts[0], texts[1]);
    }
    text_lines.push_back(rows[r].line);
  }

  const auto line_of = [&](const TextPlace& place) {
    const bool heading = place.kind == TextPlace::Kind::item_heading || place.kind == TextPlace::Kind::answer_heading;
    const auto index = static_cast<std::size_t>(heading ? 0 : place.item);
    return index < text_lines.size() ? text_lines[index] : 1;
  };
  for (const Finding& finding : quiz_findings(made.quiz)) {
    const int line = line_of(finding.place);
    // A row with the wrong number of columns has been refused already. The
    // rows are in the order of their lines, which a source of a million
    // findings would otherwise search through for each.
    const auto row = std::lower_bound(rows.begin(), rows.end(), line, [](const Row& r, int l) { return r.line < l; });
    if (row != rows.end() && row->line == line && !row->usable) continue;
    if (finding.note) {
      made.notes.push_back(name + ", line " + std::to_string(line) + ": " + finding.text);
    } else {
      refuse(line, finding.text);
    }
  }

  if (!reasons.empty()) {
    std::stable_sort(reasons.begin(), reasons.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> messages;
    for (const auto& [line, reason] : reasons) messages.push_back(name + ", line " + std::to_string(line) + ": " + reason);
    throw SourceRefused(std::move(messages));
  }
  return made;
}

std::string source_text(const Quiz& quiz) {
  std::string text = shown(quiz.item_heading) + "\t" + shown(quiz.answer_heading) + "\n";
  for (const auto& [item, answer] : quiz.pairs) text += shown(item) + "\t" + shown(answer) + "\n";
  return text;
}

}  // namespace quizlib
