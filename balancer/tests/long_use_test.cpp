// Going round the review, the summary and the menu hundreds of times: the
// run ends where it should and its memory does not grow with the rounds.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "balancer/tests/script_helpers.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace balancer::testing {
namespace {

// One round: "Check or change entries" with Enter on every field of the
// example account (10 fields), then the three summary screens. Each round is
// typed when the one before has had its time, so that the keys of hundreds
// of rounds do not overflow the keyboard buffer.
std::string rounds_of_review(int rounds) {
  std::string keys = keys_to_menu(balanced_example());
  for (int n = 0; n < rounds; ++n) keys += " wait:3000 \"2\" Enter  Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter  Enter Enter Enter\n";
  return keys;
}

// Peak resident memory in kB of one script-mode run of balancer.
long peak_memory_kb(const std::string& keys) {
  namespace fs = std::filesystem;
  const orrery::testing::TempFolder temp;
  const fs::path& folder = temp.path();
  std::ofstream(folder / "keys.txt") << keys;
  // Under AddressSanitizer freed memory waits in a quarantine that would
  // grow with the rounds; without it the peak measures the program alone.
  std::vector<std::string> env_text = {"ORRERY_DISPLAY=headless", "ORRERY_KEYS=" + (folder / "keys.txt").string(),
                                       "ORRERY_PRINTER=" + (folder / "lpt1.txt").string(),
                                       "ASAN_OPTIONS=quarantine_size_mb=0:detect_leaks=1"};
  std::vector<char*> env;
  for (std::string& line : env_text) env.push_back(line.data());
  env.push_back(nullptr);
  std::string program = BALANCER_PATH;
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  long peak_kb = -1;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, env.data()) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) peak_kb = usage.ru_maxrss;
  }
  return peak_kb;
}

TEST(LongUse, ThreeHundredRoundsOfReviewAndSummaryEndAtTheMenu) {
  const ScriptResult result = run_balancer(rounds_of_review(300) + " snap");
  ASSERT_EQ(result.exit_status, 0) << result.stderr_text;
  EXPECT_EQ(result.end_reason(), "keys");
  const Dump& menu = result.last_dump();
  EXPECT_EQ(menu.trimmed_row(1), " Ledgerwise:                     Final Options Menu");
  EXPECT_EQ(menu.attribute(4, 8), 0x70);
  // The entries survived every round unchanged.
  const ScriptResult once_more = run_balancer(rounds_of_review(300) + " \"3\" Enter Enter");
  EXPECT_EQ(once_more.last_dump().trimmed_row(10), "Subtotal deposits $  350.50");
}

TEST(LongUse, MemoryDoesNotGrowWithTheRounds) {
  const long few_kb = peak_memory_kb(rounds_of_review(10));
  const long many_kb = peak_memory_kb(rounds_of_review(400));
  ASSERT_GT(few_kb, 0);
  ASSERT_GT(many_kb, 0);
  EXPECT_LT(many_kb, few_kb + 4096) << "10 rounds: " << few_kb << " kB, 400 rounds: " << many_kb << " kB";
}

}  // namespace
}  // namespace balancer::testing
