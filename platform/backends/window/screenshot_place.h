// Where the F12 screenshot goes: a folder the reader can write and will
// look in, and a file name there that is not taken yet.
#pragma once

#include <functional>
#include <string>

namespace orrery {

struct ScreenshotPlaces {
  std::string current;    // the current folder
  std::string disk;       // the run's disk folder
  std::string installed;  // the installation's disk; empty in the build tree
  std::string home;       // the home folder; empty when unknown
};

// The places of this run; disk_setting is ORRERY_DISK's value.
ScreenshotPlaces screenshot_places(const std::string& disk_setting);

// The current folder, unless it is (or lies in) the disk folder or cannot
// be written; then the home folder's Pictures where it can be written, else
// the home folder, else the current folder after all.
std::string screenshot_folder(const ScreenshotPlaces& places,
                              const std::function<bool(const std::string&)>& writable);

// PROGRAM-DATE-TIME.png in the folder chosen for this run, numbered on when
// taken: a plain name in the current folder, a whole path elsewhere, which
// the title shows as it is.
std::string screenshot_path(const std::string& program_name, const std::string& disk_setting);

}  // namespace orrery
