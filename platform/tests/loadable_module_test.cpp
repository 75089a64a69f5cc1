// Loading a module from beside the program: a table of the program's own
// version is taken; one of another version, a file without the table and a
// missing file are refused, each with its reason.
#include "platform/base/loadable_module.h"

#include <gtest/gtest.h>

#include <string>

namespace orrery {
namespace {

constexpr const char* test_module_file = "orrery-test-module.so";

TEST(LoadableModule, TakesATableOfTheProgramsVersion) {
  std::string why;
  const ModuleHeader* table = load_module(test_module_file, "orrery_test_module", why);
  ASSERT_NE(table, nullptr) << why;
  EXPECT_STREQ(table->version, module_version());
}

TEST(LoadableModule, RefusesAnotherVersionAMissingTableAndAMissingFile) {
  const struct {
    const char* file;
    const char* symbol;
    std::string reason;
  } cases[] = {
      {test_module_file, "orrery_test_module_of_another_version",
       "is of Orrery 0.0.0-older and the program of " + std::string(module_version()) + "; install them together"},
      {test_module_file, "orrery_no_such_table", "orrery-test-module.so is not the module it should be"},
      {"orrery-no-such-module.so", "orrery_test_module", "no orrery-no-such-module.so beside the program"},
  };
  for (const auto& each : cases) {
    std::string why;
    EXPECT_EQ(load_module(each.file, each.symbol, why), nullptr) << each.symbol;
    EXPECT_NE(why.find(each.reason), std::string::npos) << why;
  }
}

}  // namespace
}  // namespace orrery
