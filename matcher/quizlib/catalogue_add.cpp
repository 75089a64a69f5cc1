// quizlib add's rules, shared by the tool and the page's quiz maker.
#include "matcher/quizlib/catalogue_add.h"

#include <filesystem>

#include "matcher/quizlib/catalogue_lock.h"
#include "matcher/quizlib/matcher_reader.h"
#include "matcher/quizlib/quiz_check.h"
#include "matcher/quizlib/quiz_text.h"
#include "matcher/quizlib/safe_file.h"
#include "platform/core/file_names.h"
#include "platform/core/run_files.h"

namespace quizlib {
namespace fs = std::filesystem;

// Adds one quiz to a catalogue in two stages. The name and the quiz file are checked first,
// without the lock; then, under the lock, the catalogue is read, checked for a repeated name and
// for room, extended and replaced. Every refusal comes before replace_file is called, so a refused
// quiz leaves the catalogue as it was.
Text quiz_name_text(const std::string& utf8) {
  try {
    return quiz_text_of(utf8);
  } catch (const std::runtime_error& error) {
    throw std::runtime_error("the name \"" + utf8 + "\": " + error.what());
  }
}

Text catalogue_name_of(const std::string& utf8) {
  const Text name = quiz_name_text(utf8);
  const auto width = static_cast<std::size_t>(matcher::quiz_name_width);
  // catalogue_item accepts an empty text, so emptiness needs its own test.
  if (name.empty()) throw std::runtime_error("a quiz needs a name");
  // Measured after conversion, when each character is one byte: an "é" is two bytes in UTF-8 but
  // counts once here.
  if (name.size() > width) {
    throw std::runtime_error("the name " + in_quotes(name) + " is " + std::to_string(name.size()) +
                             " characters long; the selection screen shows at most " + std::to_string(width));
  }
  if (!catalogue_item(name)) {
    throw std::runtime_error("the name " + in_quotes(name) +
                             " needs double quotes around it in the catalogue (for its comma, or blanks at an end) "
                             "and so cannot hold one itself");
  }
  return name;
}

AddedQuiz add_quiz(const std::string& catalogue_argument, const std::string& name_utf8,
                   const std::string& quiz_argument) {
  const std::string catalogue = catalogue_path(catalogue_argument);
  const Text name = catalogue_name_of(name_utf8);

  const auto quiz_path = orrery::resolve_input_name(quiz_argument, "");
  if (!quiz_path) throw std::runtime_error(quiz_argument + ": no such file");
  const std::string catalogue_folder = folder_of(catalogue);
  std::error_code error;
  // Compares the folders themselves, not their spelling, so "." and the full path of the same
  // folder agree. A failed comparison gives false and refuses the quiz.
  if (!fs::equivalent(folder_of(*quiz_path), catalogue_folder, error)) {
    throw std::runtime_error(quiz_argument + " is not in the folder of " + catalogue +
                             ", where matcher looks for the quizzes it lists");
  }
  if (orrery::same_file(*quiz_path, catalogue)) {
    throw std::runtime_error("the quiz file " + quiz_argument + " is the catalogue itself");
  }
  // Only the last part of the resolved path is listed, because matcher looks for the file beside
  // the catalogue.
  const Text file = fs::path(*quiz_path).filename().string();
  if (!catalogue_item(file)) {
    throw std::runtime_error("the file name " + in_quotes(file) + " cannot be written in the catalogue");
  }
  {
    MatcherReader reader(catalogue_folder, "");
    const QuizReport report = check_quiz(reader, file);
    // This is quizlib's QuizRefused, which carries the list of problems, not matcher's class of
    // the same name.
    if (!report.ok()) throw QuizRefused(quiz_argument + " was not added", report.problems);
  }

  // Must come before the catalogue is read and last until it is replaced. Otherwise two commands
  // could both read 3 quizzes and each write 4, losing one.
  const CatalogueLock lock(catalogue);
  Catalogue listed = fs::exists(catalogue, error) ? read_catalogue(catalogue) : new_catalogue();
  for (const auto& entry : listed.quizzes) {
    // Only names must differ, and they are compared exactly; one file may be listed under two
    // names.
    if (entry.name == name) throw std::runtime_error(catalogue + " already lists a quiz named " + in_quotes(name));
  }
  // With 11 listed, the new quiz makes 12 and fits; with 12 it is refused, since matcher would
  // reject a catalogue of 13 as a whole.
  if (listed.quizzes.size() >= static_cast<std::size_t>(matcher::max_quizzes)) {
    throw std::runtime_error(catalogue + " already lists " + std::to_string(listed.quizzes.size()) +
                             " quizzes, as many as matcher takes");
  }
  listed.quizzes.push_back({name, file});
  replace_file(catalogue, catalogue_bytes(listed));
  // The new quiz was appended last, so the size is also its place counted from 1.
  return {catalogue, listed.quizzes.size(), name, file};
}

}  // namespace quizlib
