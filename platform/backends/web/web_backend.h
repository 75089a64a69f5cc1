// The interactive back end for a web page: the canvas, the keys and the
// page's controls, through emscripten's JavaScript glue.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace orrery {

std::unique_ptr<Backend> make_web_backend(const Settings& settings);

// The program (and its command line) to run next in the page, as the last
// run asked for it (start_program, or the browser's Back or address); empty
// when the run simply ended. Taking it clears it.
std::string take_next_program();

}  // namespace orrery
