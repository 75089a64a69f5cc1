// Picks the back end named by ORRERY_DISPLAY; "auto" takes the terminal when
// both standard input and output are one.
#include <unistd.h>

#include "platform/backend.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/null/null_backend.h"
#include "platform/backends/terminal/terminal_backend.h"

namespace orrery {

std::unique_ptr<Backend> make_backend(const Settings& settings) {
  const std::string& display = settings.display;
  if (display == "headless") return make_headless_backend(settings);
  if (display == "terminal") return make_terminal_backend(settings);
  if (display == "null") return make_null_backend();
  if (display == "auto" || display.empty()) {
    if (::isatty(0) != 0 && ::isatty(1) != 0) return make_terminal_backend(settings);
    return make_headless_backend(settings);
  }
  throw Failure("unknown ORRERY_DISPLAY '" + display + "' (headless, terminal or auto)");
}

}  // namespace orrery
