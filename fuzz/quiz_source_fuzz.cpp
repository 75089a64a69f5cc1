// Fuzzes quizlib's reader of the sources people write (tab-separated or
// CSV, chosen by the first byte of the input). A refusal is expected; a quiz
// that is taken must be written so that matcher reads back the same texts
// and finds nothing wrong with them, and its source form must make the same
// quiz again. Anything else is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_files.h"
#include "matcher/quizlib/matcher_reader.h"
#include "matcher/quizlib/quiz_check.h"
#include "matcher/quizlib/quiz_source.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orrery_fuzz::enter_fresh_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto form = (data[0] & 1) != 0 ? quizlib::SourceForm::commas : quizlib::SourceForm::tabs;
  const std::string_view source(reinterpret_cast<const char*>(data) + 1, size - 1);
  quizlib::MadeQuiz made;
  try {
    made = quizlib::quiz_from_source("S", source, form);
  } catch (const quizlib::SourceRefused& refused) {
    if (refused.reasons().empty()) std::abort();
    return 0;
  }
  orrery_fuzz::write_text("MADE.QZ", quizlib::quiz_file_bytes(made.quiz));
  quizlib::MatcherReader reader("", "");
  const quizlib::QuizReport report = quizlib::check_quiz(reader, "MADE.QZ");
  if (!report.ok() || reader.load_quiz("MADE.QZ").pairs != made.quiz.pairs) std::abort();

  const std::string again = quizlib::source_text(made.quiz);
  if (quizlib::quiz_from_source("S", again, quizlib::SourceForm::tabs).quiz.pairs != made.quiz.pairs) std::abort();
  return 0;
}
