// The last resort for the terminal: put back as the shell had it when the
// program exits or terminates without the back end's own end (exit() from
// deep inside, an exception that nothing catches).
#pragma once

#include <functional>

namespace orrery {

// What puts the terminal back at exit or on terminate; empty once nothing
// needs it. The hooks are set the first time.
void set_last_resort_restore(std::function<void()> restore);

}  // namespace orrery
