// The matcher program's description and body.
#include "matcher/program.h"

#include "matcher/matcher.h"

namespace orrery {

const Program matcher_program{
    {
        "matcher",
        "Matching quizzes: put each answer beside its item, then see your score.",
        "matcher",
        false,
    },
    run_as<matcher::Matcher>,
};

}  // namespace orrery
