// The balancer program's description and body.
#include "balancer/program.h"

#include "balancer/balancer.h"

namespace orrery {

namespace {

void run_balancer(Runtime& rt) {
  balancer::Balancer program(rt);
  program.run();
}

}  // namespace

const Program balancer_program{
    {
        "balancer",
        "Ledgerwise: reconcile your checkbook with your bank statement.",
        "balancer",
        false,
    },
    run_balancer,
};

}  // namespace orrery
