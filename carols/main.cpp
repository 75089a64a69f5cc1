// The carols program: a tree that plays carols.
#include "carols/carols.h"
#include "platform/program_main.h"

namespace {

const orrery::ProgramInfo info{
    "carols",
    "A holiday greeting: a tree whose carols play one after another. Space: sound off or on; Esc: leave.",
    "carols",
    false,
};

}  // namespace

int main(int argc, char** argv) {
  return orrery::run_program(info, argc, argv, [](orrery::Runtime& rt) {
    carols::Carols program(rt);
    program.run();
  });
}
