// The disk's programs, the menu first, for an executable that holds them all
// (the orrery command, the page): one list, kept in the build.
#pragma once

#include <span>

#include "disk_program_names.h"
#include "platform/program_main.h"

namespace orrery {

// In the order of disk_program_names: the menu, then the programs it lists.
std::span<const Program* const> disk_programs();

}  // namespace orrery
