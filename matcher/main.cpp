// The matcher program: presents the disk's matching quizzes.
#include "matcher/matcher.h"
#include "platform/program_main.h"

namespace {

const orrery::ProgramInfo info{
    "matcher",
    "Matching quizzes: put each answer beside its item, then see your score.",
    "matcher",
    false,
};

}  // namespace

int main(int argc, char** argv) {
  return orrery::run_program(info, argc, argv, [](orrery::Runtime& rt) {
    matcher::Matcher program(rt);
    program.run();
  });
}
