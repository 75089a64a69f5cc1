// The balancer program's description and body.
#include "balancer/program.h"

#include "balancer/balancer.h"

namespace orrery {

const Program balancer_program{
    {
        "balancer",
        "Ledgerwise: reconcile your checkbook with your bank statement.",
        "balancer",
        false,
    },
    run_as<balancer::Balancer>,
};

}  // namespace orrery
