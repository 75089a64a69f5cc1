// The page's makers: the quiz form's checks and files, and the shared quiz,
// all through quizlib's own reader, rules and writers. The page calls these
// between a program's waits; none of them waits. Each answers in JSON
// (maker_answer.h).
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "matcher/quizlib/catalogue.h"
#include "matcher/quizlib/catalogue_add.h"
#include "matcher/quizlib/catalogue_lock.h"
#include "matcher/quizlib/matcher_reader.h"
#include "matcher/quizlib/quiz_check.h"
#include "matcher/quizlib/quiz_rules.h"
#include "matcher/quizlib/quiz_source.h"
#include "matcher/quizlib/quiz_text.h"
#include "matcher/quizlib/safe_file.h"
#include "platform/base/failure.h"
#include "platform/core/input_file.h"
#include "web/maker_answer.h"

namespace {

namespace fs = std::filesystem;
using namespace quizlib;
using Kind = TextPlace::Kind;

using maker::answer;
using maker::json_list;
using maker::json_string;
using maker::refused_json;

std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

// The form: the two headings, then item and answer of each row, one a line.
struct Form {
  std::string headings[2];
  std::vector<std::pair<std::string, std::string>> rows;
};

Form form_of(const char* fields) {
  const std::vector<std::string> lines = lines_of(fields);
  Form form;
  const auto field = [&lines](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
  form.headings[0] = field(0);
  form.headings[1] = field(1);
  for (std::size_t i = 2; i < lines.size(); i += 2) form.rows.emplace_back(field(i), field(i + 1));
  return form;
}

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// What a field's own rules say of it, as the reader of a source says it.
std::vector<std::string> field_messages(const TextPlace& place, const std::string& utf8) {
  try {
    std::vector<std::string> messages;
    for (const Finding& finding : text_findings(place, quiz_text_of(utf8))) messages.push_back(finding.text);
    return messages;
  } catch (const std::runtime_error& error) {
    return {error.what()};
  }
}

struct Said {
  std::string at;  // "h1", "a3" (a row's answer), "r3" (its row), "quiz"
  std::string text;
  bool note = false;
};

struct Reading {
  std::optional<MadeQuiz> made;
  std::vector<Said> said;
};

constexpr const char* source_name = "the quiz";

// The form read as a tab-separated source by quizlib's reader, each of its
// words placed at the field or row it is about: line 1 holds the headings,
// line r + 1 the form's row r; rows left blank are passed over.
Reading read_form(const Form& form) {
  Reading reading;
  std::vector<std::pair<int, std::string>> refusals;
  SourceReader reader(source_name, SourceForm::tabs,
                      [&refusals](int line, const std::string& message) { refusals.emplace_back(line, message); });
  reader.take_line(form.headings[0] + "\t" + form.headings[1]);
  std::vector<int> item_of_row(form.rows.size() + 1, 0);
  int items = 0;
  for (std::size_t r = 0; r < form.rows.size(); ++r) {
    const auto& [item, answer] = form.rows[r];
    if (!(blank(item) && blank(answer))) item_of_row[r + 1] = ++items;
    reader.take_line(item + "\t" + answer);
  }
  reading.made = reader.end();
  const auto strip = [](int line, const std::string& message) {
    const std::string prefix = std::string(source_name) + ", line " + std::to_string(line) + ": ";
    return message.starts_with(prefix) ? message.substr(prefix.size()) : message;
  };
  for (const auto& [line, message] : refusals) {
    const std::string text = strip(line, message);
    std::string at = "quiz";
    if (line == 1 && !text.starts_with("the headings, but no items")) {
      at = "r0";
      for (int f = 0; f < 2; ++f) {
        const TextPlace place{f == 0 ? Kind::item_heading : Kind::answer_heading, 0};
        for (const auto& own : field_messages(place, form.headings[f])) {
          if (own == text) at = "h" + std::to_string(f);
        }
      }
    } else if (line > 1) {
      const auto row = static_cast<std::size_t>(line - 1);
      at = "r" + std::to_string(row);
      const int item = row < item_of_row.size() ? item_of_row[row] : 0;
      if (item > 0 && text.find("a quiz holds at most") == std::string::npos) {
        const std::string* texts[2] = {&form.rows[row - 1].first, &form.rows[row - 1].second};
        for (int f = 0; f < 2; ++f) {
          const TextPlace place{f == 0 ? Kind::item : Kind::answer, item};
          for (const auto& own : field_messages(place, *texts[f])) {
            if (own == text) at = (f == 0 ? "i" : "a") + std::to_string(row);
          }
        }
      }
    }
    reading.said.push_back({at, text, false});
  }
  if (reading.made) {
    for (const auto& note : reading.made->notes) {
      // "the quiz, line N: ..." from the line of the first item sharing the answer.
      const std::string prefix = std::string(source_name) + ", line ";
      int line = 0;
      if (note.starts_with(prefix)) line = std::atoi(note.c_str() + prefix.size());
      reading.said.push_back({line > 1 ? "a" + std::to_string(line - 1) : "quiz", strip(line, note), true});
    }
  }
  return reading;
}

std::string said_json(const std::vector<Said>& said) {
  std::string out = "[";
  for (const auto& one : said) {
    out += (out.size() > 1 ? "," : "") + std::string("{\"at\":") + json_string(one.at) +
           ",\"text\":" + json_string(one.text) + ",\"note\":" + (one.note ? "true" : "false") + "}";
  }
  return out + "]";
}

std::string fields_json(const Quiz& quiz) {
  std::vector<std::string> fields{shown(quiz.item_heading), shown(quiz.answer_heading)};
  for (const auto& [item, answer] : quiz.pairs) {
    fields.push_back(shown(item));
    fields.push_back(shown(answer));
  }
  return json_list(fields);
}

std::string file_in(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

// Renames the catalogue's entry of file to name, in its place.
void rename_entry(const std::string& catalogue, const Text& file, const std::string& name_utf8) {
  const Text name = catalogue_name_of(name_utf8);
  const CatalogueLock lock(catalogue);
  Catalogue listed = read_catalogue(catalogue);
  CatalogueEntry* own = nullptr;
  for (auto& entry : listed.quizzes) {
    if (entry.file == file) own = &entry;
    else if (entry.name == name) throw std::runtime_error(catalogue + " already lists a quiz named " + in_quotes(name));
  }
  if (own == nullptr) throw std::runtime_error(catalogue + " lists no quiz file " + in_quotes(file));
  if (own->name == name) return;
  own->name = name;
  replace_file(catalogue, catalogue_bytes(listed));
}

}  // namespace

extern "C" {

// The form's fields (the headings, then item and answer of each row, one a
// line) and the quiz's name: {"ok", "said": [{"at", "text", "note"}]}.
EMSCRIPTEN_KEEPALIVE const char* maker_check(const char* fields, const char* name) {
  Reading reading = read_form(form_of(fields));
  bool ok = reading.made.has_value();
  try {
    catalogue_name_of(name);
  } catch (const std::runtime_error& error) {
    reading.said.push_back({"name", error.what(), false});
    ok = false;
  }
  return answer(std::string("{\"ok\":") + (ok ? "true" : "false") + ",\"said\":" + said_json(reading.said) + "}");
}

// The quiz file of the form, as quizlib make writes it, written into
// folder under file; then, for a new quiz (replacing empty), added to the
// folder's catalogue under name as quizlib add adds it, else the catalogue's
// entry of replacing renamed to name. A new quiz file the catalogue would
// not take is removed again. {"ok", "file"} or {"ok": false, "messages"}.
EMSCRIPTEN_KEEPALIVE const char* maker_write(const char* fields, const char* name, const char* folder,
                                             const char* file, const char* replacing) {
  const Reading reading = read_form(form_of(fields));
  if (!reading.made) {
    std::vector<std::string> messages;
    for (const auto& said : reading.said) messages.push_back(said.text);
    return answer(refused_json(messages));
  }
  const bool replace = replacing[0] != '\0';
  const std::string path = file_in(folder, replace ? replacing : file);
  std::error_code error;
  const bool existed = fs::exists(path, error);
  try {
    if (!replace) catalogue_name_of(name);
    if (!replace && existed) throw std::runtime_error(path + " is there already");
    replace_file(path, quiz_file_bytes(reading.made->quiz));
    if (replace) {
      rename_entry(file_in(folder, matcher::catalogue_name), replacing, name);
    } else {
      try {
        add_quiz(folder, name, path);
      } catch (...) {
        fs::remove(path, error);
        throw;
      }
    }
  } catch (const QuizRefused& refused) {
    return answer(refused_json(refused.problems()));
  } catch (const std::runtime_error& failed) {
    return answer(refused_json({failed.what()}));
  }
  return answer("{\"ok\":true,\"file\":" + json_string(replace ? replacing : file) + "}");
}

// Adds a quiz file of folder to its catalogue under name, as quizlib add.
EMSCRIPTEN_KEEPALIVE const char* maker_add(const char* folder, const char* name, const char* file) {
  try {
    add_quiz(folder, name, file_in(folder, file));
  } catch (const QuizRefused& refused) {
    return answer(refused_json(refused.problems()));
  } catch (const std::runtime_error& failed) {
    return answer(refused_json({failed.what()}));
  }
  return answer("{\"ok\":true}");
}

// The quizzes that the folder's catalogue lists, as matcher reads it:
// {"ok", "quizzes": [[name, file], ...]}.
EMSCRIPTEN_KEEPALIVE const char* maker_list(const char* folder) {
  const std::string catalogue = file_in(folder, matcher::catalogue_name);
  std::error_code error;
  if (!fs::exists(catalogue, error)) return answer("{\"ok\":true,\"quizzes\":[]}");
  try {
    const Catalogue listed = read_catalogue(catalogue);
    std::string out = "{\"ok\":true,\"quizzes\":[";
    for (std::size_t i = 0; i < listed.quizzes.size(); ++i) {
      out += (i > 0 ? ",[" : "[") + json_string(shown(listed.quizzes[i].name)) + "," +
             json_string(shown(listed.quizzes[i].file)) + "]";
    }
    return answer(out + "]}");
  } catch (const std::exception& failed) {
    return answer(refused_json({failed.what()}));
  }
}

// A quiz file of the folder as the form's fields, read by matcher's reader:
// {"ok", "fields"}.
EMSCRIPTEN_KEEPALIVE const char* maker_open(const char* folder, const char* file) {
  try {
    MatcherReader reader(folder, "");
    const Quiz quiz = reader.load_quiz(file);
    for (const Finding& finding : quiz_findings(quiz)) {
      if (finding.unusable) return answer(refused_json({finding.text}));
    }
    return answer("{\"ok\":true,\"fields\":" + fields_json(quiz) + "}");
  } catch (const std::exception& failed) {
    return answer(refused_json({failed.what()}));
  }
}

// A pasted TSV or CSV source, read whole by quizlib's reader:
// {"ok", "fields", "notes"} or {"ok": false, "messages"}.
EMSCRIPTEN_KEEPALIVE const char* maker_read_source(const char* text) {
  const std::string_view bytes(text);
  try {
    const MadeQuiz made = quiz_from_source("the text", bytes, source_form("", bytes));
    return answer("{\"ok\":true,\"fields\":" + fields_json(made.quiz) + ",\"notes\":" + json_list(made.notes) + "}");
  } catch (const SourceRefused& refused) {
    return answer(refused_json(refused.reasons()));
  }
}

// The quiz file's bytes of the form, for a link: nothing when the form is
// not a quiz.
EMSCRIPTEN_KEEPALIVE const char* maker_quiz_bytes(const char* fields) {
  const Reading reading = read_form(form_of(fields));
  return answer(reading.made ? quiz_file_bytes(reading.made->quiz) : std::string());
}

// A quiz that came in a link, the file quiz of folder: checked as matcher
// started there would read it, then listed alone under name in the folder's
// new catalogue. {"ok"} or {"ok": false, "messages"}.
EMSCRIPTEN_KEEPALIVE const char* maker_take_shared(const char* folder, const char* quiz, const char* name) {
  try {
    {
      MatcherReader reader(folder, "");
      const QuizReport report = check_quiz(reader, quiz, false);
      if (!report.ok()) return answer(refused_json(report.problems));
    }
    Catalogue catalogue = new_catalogue();
    catalogue.quizzes.push_back({catalogue_name_of(name), quiz});
    replace_file(file_in(folder, matcher::catalogue_name), catalogue_bytes(catalogue));
  } catch (const std::exception& failed) {
    return answer(refused_json({failed.what()}));
  }
  return answer("{\"ok\":true}");
}

}  // extern "C"
