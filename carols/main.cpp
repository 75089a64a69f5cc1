// The carols program: a tree that plays carols.
#include "carols/program.h"

int main(int argc, char** argv) { return orrery::run_program(orrery::carols_program, argc, argv); }
