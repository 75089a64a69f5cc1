// Placeholder until the terminal is built.
#include "platform/backends/terminal/terminal_backend.h"

namespace orrery {
std::unique_ptr<Backend> make_terminal_backend(const Settings&) { throw Failure("the terminal is not available yet"); }
}  // namespace orrery
