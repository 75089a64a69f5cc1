// quizlib: makes, checks and lists matcher's quizzes and their catalogue.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "matcher/quizlib/catalogue.h"
#include "matcher/quizlib/catalogue_add.h"
#include "matcher/quizlib/catalogue_lock.h"
#include "matcher/quizlib/matcher_reader.h"
#include "matcher/quizlib/quiz_check.h"
#include "matcher/quizlib/quiz_source.h"
#include "matcher/quizlib/quiz_text.h"
#include "matcher/quizlib/safe_file.h"
#include "matcher/quizlib/source_lines.h"
#include "platform/base/ascii_case.h"
#include "platform/core/file_names.h"
#include "platform/core/input_file.h"
#include "platform/core/run_files.h"
#include "platform/core/tool_main.h"
#include "platform/base/failure.h"
#include "platform/base/visible_text.h"

namespace {

namespace fs = std::filesystem;
using namespace quizlib;
using orrery::need_words;
using orrery::same_file;

// Runs the quizlib commands: tool_main gets a table that ties each command word to a function
// taking the words, the command itself being words[0]. make and add build from the user's files,
// remove rewrites a catalogue under a lock, and check, list and show only read, through matcher's
// own readers. Failures leave a command as exceptions; where several reasons were printed one by
// one, a Refused with a summary follows them. Normal output goes through say, except for the quiz
// text of show.
constexpr const char* usage_text =
    "usage: quizlib make QUIZFILE SOURCE\n"
    "       quizlib add CATALOGUE NAME QUIZFILE\n"
    "       quizlib remove CATALOGUE NAME\n"
    "       quizlib check [CATALOGUE]\n"
    "       quizlib list [CATALOGUE]\n"
    "       quizlib show QUIZFILE\n"
    "\n"
    "SOURCE is UTF-8 text: the two headings on the first line, then one item\n"
    "and its answer a line, separated by a tab, or a CSV file of the same two\n"
    "columns (a name ending in .csv, or a first line without a tab). A quiz\n"
    "holds 1 to 20 items; items and headings show at most 20 characters,\n"
    "answers 19, in the characters of code page 437. CATALOGUE is matcher's\n"
    "UTILITY.DAT (a folder stands for the one in it; check and list take the\n"
    "one matcher would read here); it lists at most 12 quizzes, each under a\n"
    "NAME of at most 31 characters, and each quiz file must be in its folder.\n"
    "show prints a quiz in the source form, which make reads back.\n";

// Reasons already told, one a line; the tool then fails with this summary.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void say_error(const std::string& message) { orrery::tell_error("quizlib", message); }

void say(const std::string& message) { std::printf("%s\n", orrery::visible_text(message).c_str()); }

std::string count_of(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// At most this many faults of the lines are printed; the rest are counted.
// What the end of the source shows is always printed, last.
constexpr std::size_t told_faults = 40;

// Reads the source a line at a time, telling each fault as it is found, and
// stops at the first item too many.
std::optional<MadeQuiz> read_source(const std::string& source) {
  // The second argument is the message for a source that cannot be opened.
  SourceLines lines(source, "cannot open " + source);
  std::size_t faults = 0;
  bool ending = false;
  const auto refuse = [&](int, const std::string& message) {
    // Once ending is set, the test stops before the counter, so closing faults are printed
    // whatever the count. With 43 faults in the lines, 40 are printed and the summary below says 3
    // more.
    if (ending || ++faults <= told_faults) say_error(message);
  };
  std::string line;
  const bool any = lines.next(line);
  // The first line is read before the reader exists because the form, tabbed or CSV, is chosen
  // from it and the file name. The same line is then the first one given to take_line.
  SourceReader reader(source, source_form(source, line), refuse);
  if (any) {
    do {
      // The limit is tested before the next line is fetched, so a source that is far too long is
      // not read to its end.
      reader.take_line(line);
    } while (!reader.over_limit() && lines.next(line));
  }
  if (faults > told_faults) {
    say_error(source + ": " + count_of(faults - told_faults, "more fault", "more faults") + ", not shown");
  }
  // Set only after the count of hidden faults is told, so that what end or end_at_limit reports
  // comes last.
  ending = true;
  // Over the limit no quiz is returned, even if the lines read so far had no other fault.
  if (!reader.over_limit()) return reader.end();
  reader.end_at_limit();
  return std::nullopt;
}

int make(const std::vector<std::string>& words) {
  need_words(words, 3, 3);
  const std::string quiz_path = orrery::resolve_output_name(words[1]);
  const std::string& source = words[2];
  // Tested on the resolved output name and before anything is written, since replacing the quiz
  // file would otherwise destroy its source.
  if (same_file(quiz_path, source)) throw std::runtime_error("the quiz file " + words[1] + " is the source itself");
  const std::optional<MadeQuiz> made = read_source(source);
  // read_source has already printed the reasons; an existing quiz file of that name is left
  // untouched, as replace_file is not reached.
  if (!made) throw Refused(words[1] + " was not made");
  replace_file(quiz_path, quiz_file_bytes(made->quiz));
  say(quiz_path + ": " + count_of(made->quiz.pairs.size(), "item", "items"));
  for (const auto& note : made->notes) say("note: " + note);
  return 0;
}

int add(const std::vector<std::string>& words) {
  need_words(words, 4, 4);
  AddedQuiz added;
  try {
    added = add_quiz(words[1], words[2], words[3]);
  } catch (const QuizRefused& refused) {
    // The exception carries a list of problems, but a Refused has room for one message, so the
    // list is printed first.
    for (const auto& problem : refused.problems()) say_error(problem);
    throw Refused(refused.what());
  }
  say(added.catalogue + ": quiz " + std::to_string(added.number) + ", " + in_quotes(added.name) + " (" +
      shown(added.file) + ")");
  // The quiz is added all the same, since a catalogue may be prepared under another name; letter
  // case makes no difference here.
  if (!orrery::same_but_case(fs::path(added.catalogue).filename().string(), matcher::catalogue_name)) {
    const std::string note = "note: matcher reads only the catalogue named ";
    say(note + matcher::catalogue_name);
  }
  return 0;
}

int remove(const std::vector<std::string>& words) {
  need_words(words, 3, 3);
  // A folder given here stands for the catalogue in it, so later steps and messages use the full
  // path.
  const std::string catalogue = catalogue_path(words[1]);
  const Text name = quiz_name_text(words[2]);
  std::error_code error;
  if (!fs::exists(catalogue, error)) throw std::runtime_error(catalogue + ": no such file");
  // Taken before the catalogue is read and held until the function returns, so that reading,
  // erasing and replacing form one step to others that take the lock. Reading first could lose a
  // quiz added in between.
  const CatalogueLock lock(catalogue);
  Catalogue listed = read_catalogue(catalogue);
  const auto before = listed.quizzes.size();
  // Removes each entry with that name, so duplicates go together. The size before and after tells
  // whether there was a match: 5 entries with two of the name leave 3.
  std::erase_if(listed.quizzes, [&name](const CatalogueEntry& entry) { return entry.name == name; });
  if (listed.quizzes.size() == before) throw std::runtime_error(catalogue + " lists no quiz named " + in_quotes(name));
  // Comes after the name test, so a mistyped name is reported as unknown. Nothing has been written
  // yet, and the catalogue keeps its entries.
  if (listed.quizzes.empty()) {
    throw std::runtime_error(in_quotes(name) + " is the only quiz of " + catalogue +
                             ", and matcher needs at least one; delete the catalogue instead");
  }
  replace_file(catalogue, catalogue_bytes(listed));
  say(catalogue + ": " + in_quotes(name) + " removed, " + count_of(listed.quizzes.size(), "quiz", "quizzes") + " left");
  return 0;
}

// Where matcher would find the catalogue: the one named, in its own folder,
// or UTILITY.DAT here (else on the disk).
struct CatalogueChoice {
  std::string folder;
  std::string name;
};

CatalogueChoice choose_catalogue(const std::vector<std::string>& words) {
  // The empty folder means the current one to MatcherReader, which then falls back on the disk
  // folder for a catalogue missing here.
  if (words.size() < 2) return {"", matcher::catalogue_name};
  const std::string path = catalogue_path(words[1]);
  std::error_code error;
  if (!fs::exists(path, error)) throw std::runtime_error(path + ": no such file");
  // Folder and name are kept apart because the reader enters the folder and then opens the
  // catalogue by its bare name, as the quiz files are opened too.
  return {folder_of(path), fs::path(path).filename().string()};
}

// A quiz's number in the catalogue, right-aligned in four columns.
std::string number_column(std::size_t number) {
  std::string text = std::to_string(number);
  // 7 becomes "   7" and 12 becomes "  12". The min keeps the unsigned subtraction from wrapping
  // round for a number of more than four digits, which is then printed unpadded.
  text.insert(0, 4 - std::min<std::size_t>(text.size(), 4), ' ');
  return text;
}

int check(const std::vector<std::string>& words) {
  need_words(words, 1, 2);
  const CatalogueChoice choice = choose_catalogue(words);
  const CatalogueReport report = check_catalogue(choice.folder, choice.name, default_disk_folder());
  const auto tell = [](const Report& part, const char* indent) {
    for (const auto& problem : part.problems) say(std::string(indent) + "problem: " + problem);
    for (const auto& note : part.notes) say(std::string(indent) + "note: " + note);
  };
  // A catalogue that was refused has no quiz count to show, only its problems and notes.
  if (report.loaded) say(report.name + ": " + count_of(report.quizzes.size(), "quiz", "quizzes"));
  tell(report, "  ");
  for (std::size_t i = 0; i < report.quizzes.size(); ++i) {
    const auto& quiz = report.quizzes[i];
    // items is unset when matcher refuses the quiz; the reason follows among its problems.
    const std::string items =
        quiz.quiz.items ? count_of(static_cast<std::size_t>(*quiz.quiz.items), "item", "items") : "cannot be taken";
    say(number_column(i + 1) + "  " + shown(quiz.entry.name) + " (" + shown(quiz.entry.file) + "): " + items);
    tell(quiz.quiz, "        ");
  }
  const int problems = report.problem_count();
  if (problems > 0) {
    // Thrown after the whole report is printed, so that the command fails while its findings are
    // still shown. Notes alone do not lead here.
    throw Refused(report.name + ": " + count_of(static_cast<std::size_t>(problems), "problem", "problems"));
  }
  say(report.name + ": no problems");
  return 0;
}

int list(const std::vector<std::string>& words) {
  need_words(words, 1, 2);
  const CatalogueChoice choice = choose_catalogue(words);
  MatcherReader reader(choice.folder, default_disk_folder());
  reader.load_catalogue(choice.name);
  const auto& s = reader.state();
  const int count = orrery::round_int(s.quiz_count);
  std::vector<CatalogueEntry> entries;
  // The state's arrays count from 1. The entries are copied out first because load_quiz, called
  // below on the same reader, changes that state.
  for (int i = 1; i <= count; ++i) entries.push_back({s.quiz_names[i], s.quiz_files[i]});
  say(choice.name + ": " + count_of(entries.size(), "quiz", "quizzes"));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string items;
    // Caught inside the loop, so one bad quiz file costs only its own item count and the rest are
    // still listed.
    try {
      items = count_of(reader.load_quiz(entries[i].file).pairs.size(), "item", "items");
    } catch (const orrery::Failure&) {
      items = "cannot be taken (quizlib check tells why)";
    }
    Text name = entries[i].name;
    // Short names are padded to line up the file names; a name over the width is printed whole.
    if (name.size() < static_cast<std::size_t>(matcher::quiz_name_width)) {
      name.resize(static_cast<std::size_t>(matcher::quiz_name_width), ' ');
    }
    say(number_column(i + 1) + "  " + shown(name) + "  " + shown(entries[i].file) + ": " + items);
  }
  return 0;
}

int show(const std::vector<std::string>& words) {
  need_words(words, 2, 2);
  MatcherReader reader("", default_disk_folder());
  const Quiz quiz = reader.load_quiz(words[1]);
  // A text make could not take back is not shown as if it could.
  for (const Finding& finding : quiz_findings(quiz)) {
    // Only unusable characters stop the output. Texts that are empty or too long, and shared
    // answers, pass without a word here; check reports them.
    if (finding.unusable) {
      throw std::runtime_error(words[1] + ", line " + std::to_string(quiz_file_line(finding.place)) + ": " + finding.text);
    }
  }
  // Written directly, not through say, which would add a line end and pass the text through
  // visible_text; the output is meant to be read back by make.
  std::fputs(source_text(quiz).c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The functions named in the table share one signature, and each returns 0 on success.
  const orrery::Tool tool{
      "quizlib",
      "makes, checks and lists matcher's quizzes and their catalogue.",
      usage_text,
      {},
      {
          {"make", {}, make},
          {"add", {}, add},
          {"remove", {}, remove},
          {"check", {}, check},
          {"list", {}, list},
          {"show", {}, show},
      }};
  return orrery::tool_main(tool, argc, argv);
}
