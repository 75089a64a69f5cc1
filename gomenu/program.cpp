// The gomenu program's description and body.
#include "gomenu/program.h"

#include "gomenu/menu.h"

namespace orrery {

const Program gomenu_program{
    {
        "gomenu",
        "The Orrery disk's menu: start the programs of the issue.",
        "gomenu",
        false,
    },
    run_as<gomenu::Menu>,
};

}  // namespace orrery
