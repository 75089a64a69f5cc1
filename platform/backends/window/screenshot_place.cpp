// The disk's folder holds the disk's files, and an installation's is not
// the reader's to write: a screenshot taken there goes home.
#include "platform/backends/window/screenshot_place.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/base/disk_folder.h"
#include "platform/base/executable_folder.h"

namespace orrery {
namespace {

namespace fs = std::filesystem;

bool writable_folder(const std::string& folder) {
  // The error_code overload answers false for a missing folder instead of throwing; the directory
  // test comes first because access alone would also accept a writable plain file.
  std::error_code error;
  return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK) == 0;
}

}  // namespace

ScreenshotPlaces screenshot_places(const std::string& disk_setting) {
  ScreenshotPlaces places;
  std::error_code error;
  // If the current folder cannot be read, this stays empty, which writable_folder refuses, so the
  // choice moves on to home.
  places.current = fs::current_path(error).string();
  places.disk = disk_setting.empty() ? disk_folder_for(executable_folder()) : disk_setting;
  places.installed = installed_disk();
  // A string must not be assigned from null, so an unset HOME leaves home empty and
  // screenshot_folder skips it.
  const char* home = std::getenv("HOME");
  if (home != nullptr) places.home = home;
  return places;
}

std::string screenshot_folder(const ScreenshotPlaces& places,
                              const std::function<bool(const std::string&)>& writable) {
  const bool disk_folder = inside_folder(places.current, places.disk) || inside_folder(places.current, places.installed);
  if (!disk_folder && writable(places.current)) return places.current;
  if (!places.home.empty()) {
    // Pictures is never created here: where it is missing, the home folder itself is tried.
    const std::string pictures = (fs::path(places.home) / "Pictures").string();
    if (writable(pictures)) return pictures;
    if (writable(places.home)) return places.home;
  }
  // Reached even when this folder was refused above; a write that fails there becomes write_png's
  // Failure, which the window shows in its title.
  return places.current;
}

std::string screenshot_path(const std::string& program_name, const std::string& disk_setting) {
  const ScreenshotPlaces places = screenshot_places(disk_setting);
  const std::string folder = screenshot_folder(places, writable_folder);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // An empty base joined with a name gives the bare name.
  const fs::path base = folder == places.current ? fs::path() : fs::path(folder);
  const std::string stem = program_name + "-" + stamp;
  std::string path = (base / (stem + ".png")).string();
  std::error_code error;
  // Two screenshots in one second share a stem: with STEM.png taken, the next is STEM-2.png, then
  // STEM-3.png. An error in exists counts as not taken and ends the loop.
  for (int n = 2; fs::exists(path, error); ++n) path = (base / (stem + "-" + std::to_string(n) + ".png")).string();
  return path;
}

}  // namespace orrery
