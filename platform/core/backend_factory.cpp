// Picks the back end named by ORRERY_DISPLAY. "auto" takes the terminal
// when both standard input and output are one, else a window when a display
// is named; script mode runs only when asked for, so that a program started
// with neither says so instead of running an empty script.
#include <unistd.h>

#include "platform/backend.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/null/null_backend.h"
#include "platform/backends/terminal/terminal_backend.h"
#include "platform/backends/window/window_backend.h"
#include "platform/core/run_files.h"

namespace orrery {

std::unique_ptr<Backend> make_backend(const Settings& settings) {
  const std::string& display = settings.display;
  // Script mode's back end compares its own files with the outputs.
  if (display == "headless") return make_headless_backend(settings);
  if (display != "null") refuse_shared_files(settings, false);
  if (display == "terminal") return make_terminal_backend(settings);
  if (display == "window") return make_window_backend(settings);
  if (display == "null") return make_null_backend();
  if (display == "auto" || display.empty()) {
    if (::isatty(0) != 0 && ::isatty(1) != 0) return make_terminal_backend(settings);
    if (window_display_named()) return make_window_backend(settings);
    throw StartFailure("no terminal and no display; run it in a terminal, or set ORRERY_DISPLAY=headless for script mode");
  }
  throw Failure("unknown ORRERY_DISPLAY '" + display + "' (auto, terminal, window or headless)");
}

}  // namespace orrery
