// Picks the back end named by ORRERY_DISPLAY. "auto" takes the terminal
// when both standard input and output are one, else a window when a display
// is named; script mode runs only when asked for, so that a program started
// with neither says so instead of running an empty script. In a web page
// "auto" is the page.
#include <unistd.h>

#include "platform/backend.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/null/null_backend.h"
#if ORRERY_HAVE_TERMINAL
#include "platform/backends/terminal/terminal_backend.h"
#endif
#if ORRERY_HAVE_WINDOW
#include "platform/backends/window/window_backend.h"
#endif
#if ORRERY_HAVE_WEB
#include "platform/backends/web/web_backend.h"
#endif

namespace orrery {

namespace {

[[noreturn]] void not_built(const std::string& display) {
  throw Failure("ORRERY_DISPLAY=" + display + " names a back end that this build does not have");
}

}  // namespace

std::unique_ptr<Backend> make_backend(const Settings& settings) {
  const std::string& display = settings.display;
  if (display == "headless") return make_headless_backend(settings);
  if (display == "null") return make_null_backend();
  if (display == "terminal") {
#if ORRERY_HAVE_TERMINAL
    return make_terminal_backend(settings);
#else
    not_built(display);
#endif
  }
  if (display == "window") {
#if ORRERY_HAVE_WINDOW
    return make_window_backend(settings);
#else
    not_built(display);
#endif
  }
  if (display == "web") {
#if ORRERY_HAVE_WEB
    return make_web_backend(settings);
#else
    not_built(display);
#endif
  }
  if (display == "auto" || display.empty()) {
#if ORRERY_HAVE_WEB
    return make_web_backend(settings);
#endif
#if ORRERY_HAVE_TERMINAL
    if (::isatty(0) != 0 && ::isatty(1) != 0) return make_terminal_backend(settings);
#endif
#if ORRERY_HAVE_WINDOW
    if (window_display_named()) return make_window_backend(settings);
#endif
    throw StartFailure("no terminal and no display; run it in a terminal, or set ORRERY_DISPLAY=headless for script mode");
  }
  throw Failure("unknown ORRERY_DISPLAY '" + display + "' (auto, terminal, window or headless)");
}

}  // namespace orrery
