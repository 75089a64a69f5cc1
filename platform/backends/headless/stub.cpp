// Placeholder until script mode is built.
#include "platform/backends/headless/headless_backend.h"

namespace orrery {
std::unique_ptr<Backend> make_headless_backend(const Settings&) { throw Failure("script mode is not available yet"); }
}  // namespace orrery
