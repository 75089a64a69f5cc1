// The interactive back end for a terminal, through ncurses.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace orrery {

std::unique_ptr<Backend> make_terminal_backend(const Settings& settings);

}  // namespace orrery
