// The text of one dump block: what the screen shows, as the dump file of
// script mode records it.
#pragma once

#include <string>

#include "platform/base/types.h"

namespace orrery {

// The block of dump number (from 1) taken at time_ms, every line ended by a
// line feed: the header, then the text rows and attributes of a text mode, or
// the pixel rows of the graphics mode.
std::string dump_block(const Frame& frame, int number, double time_ms);

}  // namespace orrery
