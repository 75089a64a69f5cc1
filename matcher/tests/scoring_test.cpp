// Scoring an arrangement and reviewing the missed items, through script mode.
#include <gtest/gtest.h>

#include <algorithm>

#include "matcher/tests/matcher_run.h"

namespace {

using namespace matcher_test;

const std::string press_any_key = "Press any key to continue.";

bool starts_with(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// The deal as item numbers: the answer dealt to each position, told apart
// by distinct answers. The shuffle depends only on the count and the seed,
// so any quiz of n items at the same clock is dealt the same way.
std::vector<int> deal_order(int n) {
  Pairs pairs;
  for (int k = 1; k <= n; ++k) pairs.push_back({"item " + std::to_string(k), "answer " + std::to_string(k)});
  const auto run = run_matcher("Space Enter", {{"UTILITY.DAT", catalogue_text({{"Probe", "PROBE.QZ"}})},
                                                {"PROBE.QZ", quiz_text("I", "A", pairs)}});
  std::vector<int> order;
  for (const auto& answer : board_answers(run.last_dump(), n)) order.push_back(std::stoi(answer.substr(7)));
  return order;
}

TEST(MatcherScoring, ScoresAndReviewsArrangements) {
  struct Case {
    const char* label;
    std::vector<int> missed;  // positions whose answers go round in a cycle
    const char* matched;
    const char* score;
  };
  const Case cases[] = {
      {"none missed", {}, "8", "100"},
      {"two of eight", {7, 2}, "6", "75"},
      // 37.5 missed rounds up to 38: the score is 62, not 63.
      {"three of eight", {8, 3, 5}, "5", "62"},
      {"all missed", {1, 2, 3, 4, 5, 6, 7, 8}, "0", "0"},
  };
  const Files files{{"UTILITY.DAT", catalogue_text({{"Rivers", "RIVERS.QZ"}})},
                    {"RIVERS.QZ", quiz_text("CITY", "RIVER", eight_rivers())}};
  const auto answers = answers_of(eight_rivers());
  const auto deal = board_answers(run_matcher("Space Enter", files).last_dump(), 8);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto target = answers;
    const std::size_t m = c.missed.size();
    for (std::size_t i = 0; i < m; ++i) {
      target[static_cast<std::size_t>(c.missed[i] - 1)] = answers[static_cast<std::size_t>(c.missed[(i + 1) % m] - 1)];
    }
    const auto run = run_matcher("Space Enter " + arrange_keys(deal, target) + "Esc snap Space snap Enter snap Enter snap", files);
    ASSERT_GE(run.dumps.size(), m == 0 ? 2u : 4u) << run.stderr_text;

    const auto& score = run.dumps[0];
    EXPECT_EQ(score.trimmed_row(10), std::string("Out of 8 items, you matched ") + c.matched);
    EXPECT_EQ(score.trimmed_row(11), "");
    EXPECT_EQ(score.trimmed_row(12), std::string("correctly; you earned a score of ") + c.score + " %.");
    EXPECT_EQ(score.trimmed_row(14), press_any_key);

    if (m == 0) {
      EXPECT_EQ(run.dumps[1].trimmed_row(1), "         QUIZZES ON THIS DISK") << "no review";
      continue;
    }
    const auto& intro = run.dumps[1];
    EXPECT_EQ(intro.trimmed_row(2), "Here are the items you missed.");
    EXPECT_TRUE(starts_with(intro.row(4), "Press RETURN to see them.")) << intro.row(4);

    // The missed items in ascending order, each with its correct answer.
    std::vector<int> listed(c.missed.begin(), c.missed.end());
    std::sort(listed.begin(), listed.end());
    const auto& review = run.dumps[2];
    std::string expected = "CITY                RIVER\n" + std::string(39, '+') + "\n";
    for (int k : listed) {
      const auto& [item, answer] = eight_rivers()[static_cast<std::size_t>(k - 1)];
      expected += item + std::string(20 - item.size(), ' ') + answer + "\n";
    }
    for (int row = static_cast<int>(m) + 3; row <= 23; ++row) expected += "\n";
    EXPECT_EQ(review.screen().substr(0, expected.size()), expected);
    EXPECT_TRUE(starts_with(review.row(24), "PRESS RETURN WHEN READY")) << review.row(24);
    const std::string& first_item = eight_rivers()[static_cast<std::size_t>(listed[0] - 1)].first;
    EXPECT_EQ(review.attribute(3, 1), 0x70);
    EXPECT_EQ(review.attribute(3, static_cast<int>(first_item.size()) + 1), 0x0F) << "no bar behind the item";
    EXPECT_EQ(review.attribute(3, 21), 0x0B);
    EXPECT_EQ(review.attribute(24, 1), 0x0A);

    EXPECT_EQ(run.dumps[3].trimmed_row(1), "         QUIZZES ON THIS DISK");
  }
}

TEST(MatcherScoring, AnswersCompareAsExactTexts) {
  struct Case {
    const char* label;
    std::string first;
    std::string second;
    const char* score;
  };
  // The first two items exchange their answers; the third stays right.
  const Case cases[] = {
      {"the same text is interchangeable", "Nile", "Nile", "100"},
      {"a trailing blank makes a different answer", "Nile", "Nile ", "33"},
      {"letter case makes a different answer", "Nile", "NILE", "33"},
  };
  const auto order = deal_order(3);
  ASSERT_EQ(order.size(), 3u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Exchanges worked out on item numbers, so that texts that look alike
    // on the screen are still told apart.
    std::vector<std::string> tagged_deal;
    for (int k : order) tagged_deal.push_back(std::to_string(k));
    const std::vector<std::string> tagged_goal{"2", "1", "3"};
    const Files files{{"UTILITY.DAT", catalogue_text({{"Alike", "ALIKE.QZ"}})},
                      {"ALIKE.QZ", quiz_text("I", "A", {{"x", c.first}, {"y", c.second}, {"z", "Tiber"}})}};
    const auto run = run_matcher("Space Enter " + arrange_keys(tagged_deal, tagged_goal) + "Esc snap", files);
    ASSERT_GE(run.dumps.size(), 1u) << run.stderr_text;
    EXPECT_EQ(run.dumps[0].trimmed_row(12), std::string("correctly; you earned a score of ") + c.score + " %.");
  }
}

}  // namespace
