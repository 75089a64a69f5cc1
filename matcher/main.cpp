// The matcher program: presents the disk's matching quizzes.
#include "matcher/program.h"

int main(int argc, char** argv) { return orrery::run_program(orrery::matcher_program, argc, argv); }
