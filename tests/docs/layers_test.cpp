// The platform's layers as its includes draw them: each folder includes only
// itself and the layers below it, and a back end's folder no other back
// end's folder but the shared one (only the factory beside them knows them
// all), so that a piece can be read, tested and replaced without what stands
// above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The platform's folders, lowest first; the root's headers (runtime.h,
// program_main.h, backend.h) stand with the core, which implements them.
const std::vector<std::string> layers = {"base", "fonts", "sound", "core", "backends"};

// The layer of a path below platform/, and for a back end its own folder.
struct Place {
  std::size_t layer = 0;
  std::string backend;  // "terminal", "window", ...; empty outside a back end's folder
};

Place place_of(const std::string& path_in_platform) {
  const std::size_t slash = path_in_platform.find('/');
  const std::string top = slash == std::string::npos ? "" : path_in_platform.substr(0, slash);
  Place place;
  place.layer = 3;  // the root's headers
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (top == layers[i]) place.layer = i;
  }
  if (top == "backends") {
    const std::string rest = path_in_platform.substr(slash + 1);
    const std::size_t next = rest.find('/');
    if (next != std::string::npos) place.backend = rest.substr(0, next);
  }
  return place;
}

// The folders of the back ends that any back end may include.
bool shared_backend_folder(const std::string& folder) { return folder.empty() || folder == "pixel"; }

TEST(Layers, NoPlatformFileIncludesALayerAboveItsOwn) {
  const fs::path platform = fs::path(ORRERY_SOURCE_TREE) / "platform";
  const std::regex include_line(R"re(^\s*#\s*include\s+"platform/([^"]+)")re");
  std::map<std::string, std::string> upward;  // "file includes header" -> why
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(platform)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string own = fs::relative(entry.path(), platform).generic_string();
    if (own.starts_with("tests/")) continue;  // the tests stand above everything
    ++files;
    const Place from = place_of(own);
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch match;
      if (!std::regex_search(line, match, include_line)) continue;
      const std::string header = match[1];
      const Place to = place_of(header);
      if (to.layer > from.layer) {
        upward[own + " includes " + header] = "a layer above its own";
      } else if (!from.backend.empty() && to.backend != from.backend && !shared_backend_folder(to.backend)) {
        upward[own + " includes " + header] = "another back end's folder";
      }
    }
  }
  EXPECT_GT(files, 100u) << "the platform's files were not found";
  for (const auto& [what, why] : upward) ADD_FAILURE() << what << ": " << why;
}

}  // namespace
