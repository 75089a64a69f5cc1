// The clipview program's description and body.
#include "clipview/program.h"

#include <filesystem>
#include <string>

#include "clipview/clipview.h"
#include "platform/base/ascii_case.h"

namespace orrery {

namespace {

// Whether a library of this name is in the current folder (its name file,
// in any case), so that a word like -h opens it rather than the help.
bool names_library(const char* word) {
  const std::string wanted = std::string(word) + ".nam";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
    if (same_but_case(entry.path().filename().string(), wanted)) return true;
  }
  return false;
}

}  // namespace

const Program clipview_program{
    {
        "clipview",
        "Picture-library viewer: shows the 88 x 52 pictures of LIBRARY.nam and LIBRARY.dat, nine to a page.",
        "clipview LIBRARY",
        true,
        names_library,
    },
    run_as<clipview::Clipview>,
};

}  // namespace orrery
