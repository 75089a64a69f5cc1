// The carols program (the tree that plays carols) as an executable holds it: its
// description and its body, for its own main and for the orrery command.
#pragma once

#include "platform/program_main.h"

namespace orrery {

extern const Program carols_program;

}  // namespace orrery
