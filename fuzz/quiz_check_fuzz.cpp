// Fuzzes quizlib check on a catalogue (FUZZ_CATALOGUE=1, beside a good
// quiz) or on a quiz file (0, listed by a good catalogue), through matcher's
// readers. Any input gives a report; a quiz that checks without a problem
// must come back the same from its source form. A crash, a read past a
// table or a quiz that checks but cannot be made again is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_files.h"
#include "matcher/quizlib/quiz_check.h"
#include "matcher/quizlib/quiz_source.h"

namespace {

const std::string good_quiz = "CITY\r\nRIVER\r\n2\r\nParis\r\nSeine\r\nRome\r\nTiber\r\n";
const std::string good_catalogue = "free\r\nfree\r\n1\r\nRivers,QUIZ.QZ\r\n0\r\n";

using orrery_fuzz::write_text;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orrery_fuzz::enter_fresh_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#if FUZZ_CATALOGUE
  orrery_fuzz::write_file("UTILITY.DAT", data, size);
  write_text("QUIZ.QZ", good_quiz);
#else
  write_text("UTILITY.DAT", good_catalogue);
  orrery_fuzz::write_file("QUIZ.QZ", data, size);
#endif
  const quizlib::CatalogueReport report = quizlib::check_catalogue("", "UTILITY.DAT", "");
  if (!report.loaded && report.problems.empty()) std::abort();
  for (const auto& checked : report.quizzes) {
    if (!checked.quiz.ok()) continue;
    quizlib::MatcherReader reader("", "");
    const quizlib::Quiz quiz = reader.load_quiz(checked.entry.file);
    const std::string source = quizlib::source_text(quiz);
    try {
      if (quizlib::quiz_from_source("S", source, quizlib::SourceForm::tabs).quiz.pairs != quiz.pairs) std::abort();
    } catch (const quizlib::SourceRefused&) {
      std::abort();
    }
  }
  return 0;
}
