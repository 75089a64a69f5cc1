// A module for the loader's tests, beside the test program: a table of this
// build, one of another version, as a module left behind by an older
// installation would carry, and one of another build of the same version.
#include "orrery_module_build.h"
#include "platform/base/loadable_module.h"

extern "C" const orrery::ModuleHeader orrery_test_module ORRERY_MODULE_HEADER;
extern "C" const orrery::ModuleHeader orrery_test_module_of_another_version{"0.0.0-older", ORRERY_MODULE_BUILD};
extern "C" const orrery::ModuleHeader orrery_test_module_of_another_build{ORRERY_VERSION, "0.1.0-another-build"};
