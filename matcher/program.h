// The matcher program (the matching-quiz presenter) as an executable holds it: its
// description and its body, for its own main and for the orrery command.
#pragma once

#include "platform/program_main.h"

namespace orrery {

extern const Program matcher_program;

}  // namespace orrery
