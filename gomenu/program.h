// The gomenu program (the disk's menu) as an executable holds it: its
// description and its body, for its own main and for the orrery command.
#pragma once

#include "platform/program_main.h"

namespace orrery {

extern const Program gomenu_program;

}  // namespace orrery
