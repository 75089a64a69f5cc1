// The default disk folder, found from the running program's own place.
#include "platform/base/disk_folder.h"

#include <algorithm>
#include <filesystem>

#include "orrery_build.h"
#include "platform/base/executable_folder.h"

namespace orrery {

namespace {

namespace fs = std::filesystem;

// The build folder's top is the executable's folder for the programs and one
// or two above it for the tools and tests (clipview/cliplib, matcher/tests).
constexpr int tree_levels = 3;

}  // namespace

std::string disk_folder_for(const std::string& executable_folder) {
  if (executable_folder.empty()) return {};
  std::error_code error;
  const fs::path own(executable_folder);
  const fs::path installed = (own / ORRERY_INSTALLED_DISK).lexically_normal();
  if (fs::is_directory(installed, error)) return installed.string();
  // The orrery command, which holds the programs, is installed in bin.
  const fs::path from_bin = (own / ORRERY_INSTALLED_DISK_FROM_BIN).lexically_normal();
  if (fs::is_directory(from_bin, error)) return from_bin.string();
  fs::path folder = own;
  for (int level = 0; level < tree_levels; ++level) {
    const fs::path link = folder / ORRERY_TREE_DISK_LINK;
    if (fs::is_symlink(link, error) && fs::is_directory(link, error)) {
      // The source tree's own path, which a message then names.
      const fs::path disk = fs::canonical(link, error);
      if (!error) return disk.string();
    }
    if (!folder.has_relative_path()) break;
    folder = folder.parent_path();
  }
  return installed.string();
}

std::string installed_disk() {
  const std::string own = executable_folder();
  if (own.empty()) return {};
  std::error_code error;
  const fs::path disk = fs::canonical(fs::path(own) / ORRERY_INSTALLED_DISK, error);
  if (error || !fs::is_directory(disk, error)) return {};
  return disk.string();
}

bool inside_folder(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return false;
  std::error_code error;
  const fs::path file = fs::weakly_canonical(fs::absolute(path, error), error);
  if (error) return false;
  const fs::path within = fs::weakly_canonical(folder, error);
  if (error) return false;
  // Compared part by part: /a/disk2 is not inside /a/disk.
  const auto [mismatch, _] = std::mismatch(within.begin(), within.end(), file.begin(), file.end());
  return mismatch == within.end();
}

}  // namespace orrery
