// The clipview program's description and body.
#include "clipview/program.h"

#include "clipview/clipview.h"

namespace orrery {

namespace {

void run_clipview(Runtime& rt) {
  clipview::Clipview program(rt);
  program.run();
}

}  // namespace

const Program clipview_program{
    {
        "clipview",
        "Picture-library viewer: shows the 88 x 52 pictures of LIBRARY.nam and LIBRARY.dat, nine to a page.",
        "clipview LIBRARY",
        true,
    },
    run_clipview,
};

}  // namespace orrery
