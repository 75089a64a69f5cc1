// The clipview program: shows a picture library named on its command line.
#include "clipview/program.h"

int main(int argc, char** argv) { return orrery::run_program(orrery::clipview_program, argc, argv); }
