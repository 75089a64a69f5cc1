// The gomenu program: the disk's menu, from which the reader starts the
// issue's programs and to which each of them returns.
#include <cstdlib>

#include "gomenu/menu.h"
#include "platform/program_main.h"

namespace {

const orrery::ProgramInfo info{
    "gomenu",
    "The Orrery disk's menu: start the programs of the issue.",
    "gomenu",
    false,
};

}  // namespace

int main(int argc, char** argv) {
  return orrery::run_program(info, argc, argv, [](orrery::Runtime& rt) {
    gomenu::Menu menu(rt);
    menu.run();
  });
}
