// The progress screen shown while the answers are dealt, caught during the
// pause that follows the deal.
#include <gtest/gtest.h>

#include "matcher/tests/matcher_run.h"

namespace {

using namespace matcher_test;

TEST(MatcherShuffle, ProgressRunsOnAndWrapsThenAllDone) {
  struct Case {
    int items;
    const char* screen;  // rows 1 to 9
  };
  const Case cases[] = {
      {1,
       "\n\n\n\n"
       "SHUFFLING THE ANSWERS\n"
       ". 1\n"
       "ALL DONE SHUFFLING.\n"
       "\n\n"},
      {3,
       "\n\n\n\n"
       "SHUFFLING THE ANSWERS\n"
       ". 1 . 2 . 3\n"
       "ALL DONE SHUFFLING.\n"
       "\n\n"},
      // A number that does not fit the rest of the row starts the next one.
      {20,
       "\n\n\n\n"
       "SHUFFLING THE ANSWERS\n"
       ". 1 . 2 . 3 . 4 . 5 . 6 . 7 . 8 . 9 .\n"
       " 10 . 11 . 12 . 13 . 14 . 15 . 16 . 17 .\n"
       " 18 . 19 . 20\n"
       "ALL DONE SHUFFLING.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.items) + " items");
    Pairs pairs;
    for (int k = 1; k <= c.items; ++k) pairs.push_back({"item " + std::to_string(k), "answer " + std::to_string(k)});
    // The run ends halfway through the pause, with the progress on the screen.
    const auto run = run_matcher("Space Enter wait:500",
                                 {{"UTILITY.DAT", catalogue_text({{"Deal", "DEAL.QZ"}})},
                                  {"DEAL.QZ", quiz_text("I", "A", pairs)}});
    ASSERT_EQ(run.end_reason(), "time") << run.stderr_text;
    const auto& screen = run.last_dump();
    std::string rows;
    for (int row = 1; row <= 9; ++row) rows += screen.trimmed_row(row) + "\n";
    EXPECT_EQ(rows, c.screen);
    // In the colours the selection screen left: light magenta on black.
    EXPECT_EQ(screen.attribute(5, 1), 0x0D);
    EXPECT_EQ(screen.attribute(6, 1), 0x0D);
  }
}

}  // namespace
