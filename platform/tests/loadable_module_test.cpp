// Loading a module from beside the program: a table of the program's own
// build is taken; one of another version or another build, a file without
// the table, a missing file and a file cut short are refused, each with its
// reason.
#include "platform/base/loadable_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/executable_folder.h"

namespace orrery {
namespace {

constexpr const char* test_module_file = "orrery-test-module.so";

TEST(LoadableModule, TakesATableOfTheProgramsVersion) {
  std::string why;
  const ModuleHeader* table = load_module(test_module_file, "orrery_test_module", why);
  ASSERT_NE(table, nullptr) << why;
  EXPECT_STREQ(table->version, module_version());
  EXPECT_STREQ(table->build, module_build());
}

TEST(LoadableModule, RefusesAnotherVersionAnotherBuildAMissingTableAndAMissingFile) {
  const struct {
    const char* file;
    const char* symbol;
    std::string reason;
  } cases[] = {
      {test_module_file, "orrery_test_module_of_another_version",
       "is of Orrery 0.0.0-older and the program of " + std::string(module_version()) + "; install them together"},
      {test_module_file, "orrery_test_module_of_another_build",
       "is of another build of Orrery " + std::string(module_version()) + " than the program; install them together"},
      {test_module_file, "orrery_no_such_table", "orrery-test-module.so is not the module it should be"},
      {"orrery-no-such-module.so", "orrery_test_module", "no orrery-no-such-module.so beside the program"},
  };
  for (const auto& each : cases) {
    std::string why;
    EXPECT_EQ(load_module(each.file, each.symbol, why), nullptr) << each.symbol;
    EXPECT_NE(why.find(each.reason), std::string::npos) << why;
  }
}

// An interrupted copy or a full disk leaves a module cut short, which the
// loader would map and then read past its end (SIGBUS): it is refused
// before it is loaded, wherever it was cut.
TEST(LoadableModule, RefusesAModuleCutShort) {
  namespace fs = std::filesystem;
  const fs::path folder = executable_folder();
  std::ifstream in(folder / test_module_file, std::ios::binary);
  const std::vector<char> whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(whole.size(), 4096u);
  const std::size_t cuts[] = {0, 40, 200, whole.size() / 2, whole.size() - 1};
  for (const std::size_t cut : cuts) {
    const std::string name = "orrery-test-module-cut-" + std::to_string(getpid()) + ".so";
    std::ofstream(folder / name, std::ios::binary).write(whole.data(), static_cast<std::streamsize>(cut));
    std::string why;
    EXPECT_EQ(load_module(name.c_str(), "orrery_test_module", why), nullptr) << cut;
    EXPECT_NE(why.find(name + " is cut short (" + std::to_string(cut) + " bytes of at least "), std::string::npos)
        << cut << ": " << why;
    fs::remove(folder / name);
  }
}

}  // namespace
}  // namespace orrery
