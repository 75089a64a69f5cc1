// The matcher program's description and body.
#include "matcher/program.h"

#include "matcher/matcher.h"

namespace orrery {

namespace {

void run_matcher(Runtime& rt) {
  matcher::Matcher program(rt);
  program.run();
}

}  // namespace

const Program matcher_program{
    {
        "matcher",
        "Matching quizzes: put each answer beside its item, then see your score.",
        "matcher",
        false,
    },
    run_matcher,
};

}  // namespace orrery
