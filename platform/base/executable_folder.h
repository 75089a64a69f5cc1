// The folder of the running executable, where programs started in place of
// this one are looked for first.
#pragma once

#include <string>

namespace orrery {

// Empty when it cannot be found out.
std::string executable_folder();

}  // namespace orrery
