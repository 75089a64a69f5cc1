// Fuzzes matcher's readers of the quiz catalogue (FUZZ_CATALOGUE=1) or of a
// quiz file (0) through the run-time's file service, as the program reads
// them: the input is written to a file in a folder of the fuzzer's own. A
// refusal is a Failure; anything else that goes wrong (a crash, a read past
// a table, a count accepted outside its range) is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_files.h"
#include "matcher/matcher.h"
#include "platform/backends/null/null_backend.h"
#include "platform/runtime.h"

namespace {

using orrery_fuzz::write_file;

std::string folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = orrery_fuzz::enter_fresh_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh run each time, so that the virtual time of one never adds up.
  orrery::Settings settings;
  settings.disk = folder;  // nothing found beyond the folder itself
  orrery::Runtime runtime(orrery::make_null_backend(), settings);
  matcher::Matcher program(runtime);
  auto& s = program.state;
#if FUZZ_CATALOGUE
  write_file("UTILITY.DAT", data, size);
  try {
    program.load_catalogue();
  } catch (const orrery::Failure&) {
    return 0;
  }
  const int count = orrery::round_int(s.quiz_count);
  if (count < 1 || count > matcher::max_quizzes) std::abort();
#else
  write_file("QUIZ.QZ", data, size);
  s.quiz_file = "QUIZ.QZ";
  try {
    program.load_quiz();
  } catch (const orrery::Failure&) {
    return 0;
  }
  const int count = orrery::round_int(s.item_count);
  if (count < 1 || count > matcher::max_items) std::abort();
  // The deal and the score work on what was read.
  program.shuffle_answers();
#endif
  return 0;
}
