// The running executable's folder, from the kernel's link to it.
#include "platform/base/executable_folder.h"

#include <filesystem>

namespace orrery {

std::string executable_folder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return exe.parent_path().string();
}

}  // namespace orrery
