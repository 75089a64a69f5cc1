// A module for the loader's tests, beside the test program: a table of this
// build's version, and one of another version, as a module left behind by
// an older installation would carry.
#include "platform/base/loadable_module.h"

extern "C" const orrery::ModuleHeader orrery_test_module{ORRERY_VERSION};
extern "C" const orrery::ModuleHeader orrery_test_module_of_another_version{"0.0.0-older"};
