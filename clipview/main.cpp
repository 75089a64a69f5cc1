// The clipview program: shows a picture library named on its command line.
#include "clipview/clipview.h"
#include "platform/program_main.h"

namespace {

const orrery::ProgramInfo info{
    "clipview",
    "Picture-library viewer: shows the 88 x 52 pictures of LIBRARY.nam and LIBRARY.dat, nine to a page.",
    "clipview LIBRARY",
    true,
};

}  // namespace

int main(int argc, char** argv) {
  return orrery::run_program(info, argc, argv, [](orrery::Runtime& rt) {
    clipview::Clipview program(rt);
    program.run();
  });
}
