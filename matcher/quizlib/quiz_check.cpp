// Checking a catalogue and its quizzes through matcher's readers, then
// looking at what they read for what the screens would cut or mangle.
#include "matcher/quizlib/quiz_check.h"

#include <map>

#include "matcher/quizlib/file_check.h"
#include "matcher/quizlib/quiz_text.h"
#include "platform/core/file_names.h"
#include "platform/core/input_file.h"
#include "platform/core/input_text.h"
#include "platform/base/failure.h"

namespace quizlib {
namespace {

// Collects problems and notes about a catalogue and its quizzes, and goes on past a quiz that
// matcher refuses. matcher's reader decides first whether a file can be taken; then the raw bytes
// are read again for what the reader passes over in silence, such as odd line ends or text after
// the last counted entry. A refused catalogue ends the check early, while a refused quiz only
// shortens its own report. File names are resolved against the current folder, so a MatcherReader
// must be alive in the right folder while check_quiz or find_input runs.
void take(ByteFindings findings, Report& report) {
  for (auto& problem : findings.problems) report.problems.push_back(std::move(problem));
  for (auto& note : findings.notes) report.notes.push_back(std::move(note));
}

// An empty line counts as blank too.
bool blank_line(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// The file matcher opens for the name, and whether it is the disk's copy.
struct Found {
  std::string path;
  bool on_disk = false;
};

std::optional<Found> find_input(const Text& name, const std::string& disk_folder) {
  // The current folder is tried before the disk, so a local copy hides the disk's file of the same
  // name.
  if (auto here = orrery::resolve_input_name(name, "")) return Found{*here, false};
  if (auto there = orrery::resolve_input_name(name, disk_folder)) return Found{*there, true};
  return std::nullopt;
}

std::string bytes_of(const Found& found, const Text& name) {
  try {
    return orrery::read_input_file(found.path, "cannot open " + name);
  } catch (const orrery::Failure&) {
    // An unreadable file gives empty bytes, in which the byte checks find nothing; the refusal is
    // left to matcher's reader to report.
    return {};
  }
}

// Takes spaces or tabs around an optional sign, digits and at most one point: " -3.5 ", ".5" and
// "5." pass. A sign or point without a digit, an exponent as in "1E5", or other text after the
// number fails.
bool looks_like_number(const Text& text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == Text::npos) return false;
  std::size_t pos = begin;
  if (text[pos] == '+' || text[pos] == '-') ++pos;
  bool digits = false;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) digits = true;
  if (pos < text.size() && text[pos] == '.') {
    for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) digits = true;
  }
  return digits && text.find_first_not_of(" \t", pos) == Text::npos;
}

// After the quizzes, matcher reads one number and nothing more: text in
// its place, or after it, means the count on line 3 is short.
void check_catalogue_end(const Text& name, const std::string& bytes, int quizzes, Report& report) {
  orrery::InputText text(name, bytes);
  try {
    // Steps over the two lines before the count, then the count, then a name and a file name for
    // each quiz, so the next item is what matcher would read as the closing number.
    text.read_line();
    text.read_line();
    text.read_item();
    for (int i = 0; i < 2 * quizzes; ++i) text.read_item();
    Text closing;
    while (closing.empty() && !text.at_end()) closing = text.read_item();
    if (!looks_like_number(closing)) {
      report.problems.push_back(name + ": after quiz " + std::to_string(quizzes) + " comes " + in_quotes(closing) +
                                " where the closing number stands; the count on line 3 may be short");
      // What follows is not looked at: if the count is short, the rest are further quizzes and
      // would only repeat the same problem.
      return;
    }
    while (!text.at_end()) {
      const Text more = text.read_item();
      // Blank items after the closing number are harmless leftovers; the first one with text is
      // reported and ends the search.
      if (blank_line(more)) continue;
      report.problems.push_back(name + ": " + in_quotes(more) +
                                " and what follows it come after the closing number and are not read; the count on "
                                "line 3 may be short");
      return;
    }
  } catch (const orrery::Failure&) {
    // matcher's reader has already said where the file ends too early.
  }
}

void check_names(const Text& catalogue, const std::vector<CatalogueEntry>& entries, Report& report) {
  std::map<Text, std::vector<int>> numbers_of_name;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string quiz = catalogue + ", quiz " + std::to_string(i + 1) + ": ";
    const Text& name = entries[i].name;
    // Numbers are kept from 1, as in the messages, and in rising order because the entries are
    // walked in order.
    numbers_of_name[name].push_back(static_cast<int>(i) + 1);
    if (name.empty()) report.problems.push_back(quiz + "the name is empty, so the selection screen shows nothing");
    const auto width = static_cast<std::size_t>(matcher::quiz_name_width);
    if (name.size() > width) {
      report.problems.push_back(quiz + "the name " + in_quotes(name) + " is " + std::to_string(name.size()) +
                                " characters long; the selection screen shows at most " + std::to_string(width) +
                                ": " + in_quotes(name.substr(0, width)));
    }
    for (const char ch : name) {
      if (const auto why = unusable_character(static_cast<std::uint8_t>(ch))) {
        report.problems.push_back(quiz + "the name " + in_quotes(name) + " holds a character that cannot stand in it: " + *why);
        // One message per name is enough, however many such characters it holds.
        break;
      }
    }
  }
  // A shared name is a note, not a problem, so it does not make the check fail. Quizzes 2 and 5
  // with one name give "quizzes 2, 5 have the same name".
  for (const auto& [name, numbers] : numbers_of_name) {
    if (numbers.size() < 2) continue;
    std::string list;
    for (std::size_t i = 0; i < numbers.size(); ++i) list += (i == 0 ? "" : ", ") + std::to_string(numbers[i]);
    report.notes.push_back(catalogue + ": quizzes " + list + " have the same name " + in_quotes(name));
  }
}

}  // namespace

QuizReport check_quiz(MatcherReader& reader, const Text& name, bool note_disk_copy) {
  QuizReport report;
  // Found separately from the load below, because the reader does not tell which copy it opened or
  // hand over its bytes.
  const auto found = find_input(name, reader.disk_folder());
  const std::string bytes = found ? bytes_of(*found, name) : std::string();
  Quiz quiz;
  try {
    quiz = reader.load_quiz(name);
  } catch (const orrery::Failure& refused) {
    report.problems.push_back(refused.what());
    // The line ends may tell why the file reads otherwise than it looks.
    take(file_byte_findings(name, bytes, 0), report);
    return report;
  }
  report.items = static_cast<int>(quiz.pairs.size());
  if (found && found->on_disk && note_disk_copy) {
    report.notes.push_back(name + " is not in this folder; matcher takes the disk's");
  }

  // Two headings, the count, then two lines an item: 5 items make 13 lines. UTF-8 beyond them is
  // not reported, since matcher does not show those lines.
  const int lines_read = 2 * *report.items + 3;
  take(file_byte_findings(name, bytes, lines_read), report);
  const auto lines = reader_lines(bytes);
  for (std::size_t i = static_cast<std::size_t>(lines_read); i < lines.size(); ++i) {
    if (blank_line(lines[i])) continue;
    report.problems.push_back(name + ", line " + std::to_string(i + 1) + ": the count on line 3 is " +
                              std::to_string(*report.items) + ", so matcher reads nothing from here on");
    break;
  }

  for (const Finding& finding : quiz_findings(quiz)) {
    // The reference picks the list, so a finding lands in exactly one of the two and only problems
    // count towards failure.
    auto& list = finding.note ? report.notes : report.problems;
    list.push_back(name + ", line " + std::to_string(quiz_file_line(finding.place)) + ": " + finding.text);
  }
  return report;
}

int CatalogueReport::problem_count() const {
  // The catalogue's own problems plus those of its quizzes: 1 for the catalogue and 2 and 0 for
  // two quizzes give 3.
  int count = static_cast<int>(problems.size());
  for (const auto& quiz : quizzes) count += static_cast<int>(quiz.quiz.problems.size());
  return count;
}

CatalogueReport check_catalogue(const std::string& folder, const Text& name, const std::string& disk_folder) {
  CatalogueReport report;
  report.name = name;
  // Its constructor enters the folder and its destructor goes back, so find_input and check_quiz
  // below work in that folder until this function returns.
  MatcherReader reader(folder, disk_folder);
  try {
    reader.load_catalogue(name);
  } catch (const orrery::Failure& refused) {
    // Not returned at once, so that the note about the disk's copy still goes with the refusal.
    report.problems.push_back(refused.what());
  }
  const auto found = find_input(name, disk_folder);
  const bool disk_catalogue = found && found->on_disk;
  if (disk_catalogue) report.notes.push_back(name + " is not in this folder; matcher takes the disk's, and its quizzes");
  // Past this point the reader's state holds a whole catalogue; on a refusal loaded stays false
  // and no quiz is looked at.
  if (!report.problems.empty()) return report;
  report.loaded = true;

  const auto& s = reader.state();
  const int count = orrery::round_int(s.quiz_count);
  std::vector<CatalogueEntry> entries;
  for (int i = 1; i <= count; ++i) entries.push_back({s.quiz_names[i], s.quiz_files[i]});

  const std::string bytes = found ? bytes_of(*found, name) : std::string();
  take(file_byte_findings(name, bytes, 0), report);
  check_catalogue_end(name, bytes, count, report);
  check_names(name, entries, report);

  // When the catalogue is the disk's, quizzes from the disk are expected, and the note above has
  // said so once for them all.
  for (const auto& entry : entries) report.quizzes.push_back({entry, check_quiz(reader, entry.file, !disk_catalogue)});
  return report;
}

}  // namespace quizlib
