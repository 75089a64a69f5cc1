// The balancer program (the checkbook reconciler) as an executable holds it: its
// description and its body, for its own main and for the orrery command.
#pragma once

#include "platform/program_main.h"

namespace orrery {

extern const Program balancer_program;

}  // namespace orrery
