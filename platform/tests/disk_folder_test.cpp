// The default disk folder: the installation's own disk beside a program of
// the prefix, the source tree's disk from anywhere in the build folder, and
// the installation's place named when there is neither.
#include <filesystem>

#include <gtest/gtest.h>

#include "orrery_build.h"
#include "platform/base/disk_folder.h"
#include "platform/base/executable_folder.h"
#include "platform/base/settings.h"
#include "platform/tests/test_support.h"

namespace orrery {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(DiskFolder, FoundFromTheProgramsOwnPlace) {
  TempFolder folder(TempFolder::Use::work_in);
  const fs::path top = fs::canonical(folder.path());
  fs::create_directories(top / "prefix/libexec/orrery");
  fs::create_directories(top / "prefix" / "libexec/orrery" / ORRERY_INSTALLED_DISK);
  fs::create_directories(top / "prefix/bin");
  fs::create_directories(top / "bare/libexec/orrery");
  fs::create_directories(top / "source/disk");
  fs::create_directories(top / "build/clipview/cliplib/deeper");
  fs::create_directory_symlink(top / "source/disk", top / "build" / ORRERY_TREE_DISK_LINK);
  fs::create_directories(top / "broken/matcher");
  fs::create_directory_symlink(top / "nowhere", top / "broken" / ORRERY_TREE_DISK_LINK);
  // A real folder of that name is not the build's link.
  fs::create_directories(top / "copied/matcher");
  fs::create_directories(top / "copied" / ORRERY_TREE_DISK_LINK);

  const auto installed_place = [&](const char* prefix) {
    return (top / prefix / "libexec/orrery" / ORRERY_INSTALLED_DISK).lexically_normal().string();
  };
  const struct {
    const char* executable_folder;
    std::string disk;
  } cases[] = {
      {"prefix/libexec/orrery", installed_place("prefix")},
      // The orrery command, which holds every program, in bin.
      {"prefix/bin", installed_place("prefix")},
      {"build", (top / "source/disk").string()},
      {"build/clipview", (top / "source/disk").string()},
      {"build/clipview/cliplib", (top / "source/disk").string()},
      // Too deep for the build's top: the installation's place is named.
      {"build/clipview/cliplib/deeper", (top / "build/clipview/cliplib/deeper" / ORRERY_INSTALLED_DISK).lexically_normal().string()},
      {"bare/libexec/orrery", installed_place("bare")},
      {"broken/matcher", (top / "broken/matcher" / ORRERY_INSTALLED_DISK).lexically_normal().string()},
      {"copied/matcher", (top / "copied/matcher" / ORRERY_INSTALLED_DISK).lexically_normal().string()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(disk_folder_for((top / c.executable_folder).string()), c.disk) << c.executable_folder;
  }
  EXPECT_EQ(disk_folder_for(""), "");
}

// This test's own executable lies in the build folder: with ORRERY_DISK
// unset it reads the source tree's disk.
TEST(DiskFolder, TheBuildTreesProgramsReadTheSourceDisk) {
  const char* set = std::getenv("ORRERY_DISK");
  const std::string kept = set == nullptr ? "" : set;
  ::unsetenv("ORRERY_DISK");
  const Settings settings = settings_from_environment();
  if (set != nullptr) ::setenv("ORRERY_DISK", kept.c_str(), 1);
  EXPECT_EQ(settings.disk, fs::canonical(ORRERY_SOURCE_DISK).string());
}

// Whether a file lies in a folder, taken part by part and with links
// followed; a program of the build tree has no installed disk.
TEST(DiskFolder, AFileInsideAFolderWhateverItsPathSays) {
  TempFolder folder(TempFolder::Use::work_in);
  const fs::path top = fs::canonical(folder.path());
  fs::create_directories(top / "disk/sub");
  fs::create_directories(top / "disk2");
  fs::create_directory_symlink(top / "disk", top / "link");
  const std::string disk = (top / "disk").string();
  const struct {
    std::string path;
    bool inside;
  } cases[] = {
      {(top / "disk/NEW.NAM").string(), true},      {(top / "disk/sub/../NEW.NAM").string(), true},
      {(top / "link/NEW.NAM").string(), true},      {(top / "disk/sub/none/NEW.NAM").string(), true},
      {(top / "disk2/NEW.NAM").string(), false},    {(top / "disk/../NEW.NAM").string(), false},
      {(top / "NEW.NAM").string(), false},          {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(inside_folder(c.path, disk), c.inside) << c.path;
  EXPECT_EQ(installed_disk(), "");
}

}  // namespace
}  // namespace orrery
