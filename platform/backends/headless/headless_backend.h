// Script mode: the program runs without a terminal, driven by a key script,
// with what it shows and sounds written to files.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace orrery {

std::unique_ptr<Backend> make_headless_backend(const Settings& settings);

}  // namespace orrery
