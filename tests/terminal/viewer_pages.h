// What the terminal tests hold the library viewer's pictures to: its first
// two pages of the disk's sample library as script mode dumps them. The
// including test is given CLIPVIEW and ORRERY_SOURCE_DISK by its build.
#pragma once

#include "tests/support/script_run.h"

inline orrery::testing::ScriptResult viewer_pages_in_script_mode() {
  orrery::testing::RunOptions sample;
  sample.args = {"SAMPLE"};
  sample.disk = ORRERY_SOURCE_DISK;
  return orrery::testing::run_script(CLIPVIEW, "snap Space wait:500 snap", sample);
}
