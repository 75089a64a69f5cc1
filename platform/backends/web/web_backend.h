// The interactive back end for a web page: the canvas, the keys and the
// page's controls, through emscripten's JavaScript glue.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace orrery {

std::unique_ptr<Backend> make_web_backend(const Settings& settings);

// Tells the page which program (and command line) runs now, and enters the
// folder the page gives it.
void page_program_started(const std::string& command, const std::string& name);

}  // namespace orrery
