// Script mode: the program runs without a terminal, driven by a key script,
// with what it shows and sounds written to files.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace orrery {

// The dump and the log are emptied when the back end is made; the key script,
// the dump, the log and the run's other outputs must be different files (a
// Failure otherwise, before anything is emptied).
std::unique_ptr<Backend> make_headless_backend(const Settings& settings);

// A script-mode run refused before it starts (a bad setting, a faulty key
// script, files that are one file): the dump and the log are emptied and
// the log says why, so that an earlier run's files are never taken for this
// one's. A dump or log that is another of the run's files is left alone.
void record_refused_run(const Settings& settings, const std::string& message);

}  // namespace orrery
