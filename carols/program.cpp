// The carols program's description and body.
#include "carols/program.h"

#include "carols/carols.h"

namespace orrery {

const Program carols_program{
    {
        "carols",
        "A holiday greeting: a tree whose carols play one after another. Space: sound off or on; Esc: leave.",
        "carols",
        false,
    },
    run_as<carols::Carols>,
};

}  // namespace orrery
