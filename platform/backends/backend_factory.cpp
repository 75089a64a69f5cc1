// Picks the back end named by ORRERY_DISPLAY. "auto" takes the terminal
// when both standard input and output are one, else a window when a display
// is named; script mode runs only when asked for, so that a program started
// with neither says so instead of running an empty script. A build may leave
// the terminal or the window out; asking for one it lacks is told so. In a
// web page "auto" is the page.
#include <unistd.h>

#include <cstdlib>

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
#include "platform/core/run_files.h"

namespace orrery {

namespace {

std::unique_ptr<Backend> terminal_backend([[maybe_unused]] const Settings& settings) {
#if ORRERY_HAVE_TERMINAL
  return make_terminal_backend(settings);
#else
  throw StartFailure("this build has no terminal back end; set ORRERY_DISPLAY=headless for script mode");
#endif
}

std::unique_ptr<Backend> window_backend([[maybe_unused]] const Settings& settings) {
#if ORRERY_HAVE_WINDOW
  std::string why;
  const WindowModule* module = module_table(&orrery_window_module, window_module_file, "orrery_window_module", why);
  if (module == nullptr) {
    throw StartFailure("the window cannot be opened, for its module cannot be loaded: " + why +
                       "; run it in a terminal, or set ORRERY_DISPLAY=headless for script mode");
  }
  return module->make_backend(settings);
#else
  throw StartFailure("this build has no window back end; set ORRERY_DISPLAY=headless for script mode");
#endif
}

std::unique_ptr<Backend> web_backend([[maybe_unused]] const Settings& settings) {
#if ORRERY_HAVE_WEB
  return make_web_backend(settings);
#else
  throw StartFailure("only the web page's build has the web back end; set ORRERY_DISPLAY=headless for script mode");
#endif
}

bool in_a_terminal() { return ::isatty(0) != 0 && ::isatty(1) != 0; }

bool window_at_hand() {
#if ORRERY_HAVE_WINDOW
  return window_display_named();
#else
  return false;
#endif
}

}  // namespace

#if ORRERY_HAVE_WINDOW
bool window_display_named() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}
#endif

std::unique_ptr<Backend> make_backend(const Settings& settings) {
  // Script mode's back end compares its own files with the outputs.
  if (settings.display == Display::headless) return make_headless_backend(settings);
  if (settings.display == Display::null) return make_null_backend();
  refuse_shared_files(settings, false);
  if (settings.display == Display::terminal) return terminal_backend(settings);
  if (settings.display == Display::window) return window_backend(settings);
  // auto
  if (ORRERY_HAVE_WEB) return web_backend(settings);
  if (ORRERY_HAVE_TERMINAL && in_a_terminal()) return terminal_backend(settings);
  if (window_at_hand()) return window_backend(settings);
  // In a terminal that this build cannot use: it says so.
  if (in_a_terminal()) return terminal_backend(settings);
  throw StartFailure("no terminal and no display; run it in a terminal, or set ORRERY_DISPLAY=headless for script mode");
}

void record_refused_start(const std::string& message) {
  // The settings that can be read: the refused one keeps its default.
  const Settings settings = settings_from_environment(Refusals::left_unread);
  // The same rule as make_backend's: script mode only when asked for.
  if (settings.display == Display::headless) record_refused_run(settings, message);
}

}  // namespace orrery
