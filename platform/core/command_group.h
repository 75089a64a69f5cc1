// The process group of the printer command now running, or 0. A signal that
// ends the program at once, past every destructor, kills the group from its
// handler, so that the command is not left running without its program.
#pragma once

#include <sys/types.h>

#include <atomic>

namespace orrery {

inline std::atomic<pid_t> running_command_group{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read in a signal handler");

}  // namespace orrery
