// The gomenu program: the disk's menu, from which the reader starts the
// issue's programs and to which each of them returns.
#include "gomenu/program.h"

int main(int argc, char** argv) { return orrery::run_program(orrery::gomenu_program, argc, argv); }
