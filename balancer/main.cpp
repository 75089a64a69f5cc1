// The balancer program: reconciles a checkbook with a bank statement.
#include "balancer/program.h"

int main(int argc, char** argv) { return orrery::run_program(orrery::balancer_program, argc, argv); }
