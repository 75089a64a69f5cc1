// The balancer program: reconciles a checkbook with a bank statement.
#include "balancer/balancer.h"
#include "platform/program_main.h"

namespace {

const orrery::ProgramInfo info{
    "balancer",
    "Ledgerwise: reconcile your checkbook with your bank statement.",
    "balancer",
    false,
};

}  // namespace

int main(int argc, char** argv) {
  return orrery::run_program(info, argc, argv, [](orrery::Runtime& rt) {
    balancer::Balancer program(rt);
    program.run();
  });
}
