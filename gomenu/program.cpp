// The gomenu program's description and body.
#include "gomenu/program.h"

#include "gomenu/menu.h"

namespace orrery {

namespace {

void run_gomenu(Runtime& rt) {
  gomenu::Menu menu(rt);
  menu.run();
}

}  // namespace

const Program gomenu_program{
    {
        "gomenu",
        "The Orrery disk's menu: start the programs of the issue.",
        "gomenu",
        false,
    },
    run_gomenu,
};

}  // namespace orrery
