// A back end that shows nothing, has no keys and sounds nothing: for tests
// and for running a program where nothing may be shown.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace orrery {

std::unique_ptr<Backend> make_null_backend();

}  // namespace orrery
