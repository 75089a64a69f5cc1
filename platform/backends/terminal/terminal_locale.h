// The character type the terminal is written in: UTF-8 wherever the system
// has it, so that the screen's characters reach the terminal as they are.
#pragma once

namespace orrery {

// Takes the character type from the environment, or C.UTF-8 where the
// environment's is not UTF-8; whether the terminal is written in UTF-8.
bool choose_utf8_locale();

}  // namespace orrery
