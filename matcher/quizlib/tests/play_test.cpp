// A quiz made by quizlib from a spreadsheet's CSV, with commas, quotes and
// letters of code page 437, played in matcher through script mode: the
// selection screen, the board and the score show exactly what was written.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "matcher/quizlib/tests/quiz_folder.h"
#include "matcher/tests/matcher_run.h"
#include "platform/base/codepage437.h"
#include "tests/support/command_run.h"

namespace {

using namespace matcher_test;
using orrery::testing::run_command;

const std::string source =
    "\"Ville, pays\",\"Fleuve \"\"principal\"\"\"\r\n"
    "\"Z\xC3\xBCrich, Schweiz\",Limmat\r\n"
    "Besan\xC3\xA7on,\"Doubs, \"\"le\"\"\"\r\n"
    "\"Malm\xC3\xB6 \"\"city\"\"\",\xC3\x96resund\r\n"
    "C\xC3\xB3rdoba,Guadalquivir\r\n";

const Pairs pairs = {
    {"Z\xC3\xBCrich, Schweiz", "Limmat"},
    {"Besan\xC3\xA7on", "Doubs, \"le\""},
    {"Malm\xC3\xB6 \"city\"", "\xC3\x96resund"},
    {"C\xC3\xB3rdoba", "Guadalquivir"},
};

// count characters of a UTF-8 row from column `from`, blanks at the end cut.
std::string columns(const std::string& row, int from, int count) {
  std::string text;
  int column = 1;
  for (std::size_t pos = 0; pos < row.size() && column < from + count; ++column) {
    const std::size_t start = pos;
    orrery::next_utf8(row, pos);
    if (column >= from) text += row.substr(start, pos - start);
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class PlayTest : public quizlib_test::QuizFolder {
 protected:
  void SetUp() override {
    QuizFolder::SetUp();
    if (HasFatalFailure()) return;
    write("cities.csv", source);
    const std::map<std::string, std::string> env = {{"ORRERY_DISK", ""}};
    const auto made = run_command({QUIZLIB_PATH, "make", "CITIES.QZ", "cities.csv"}, folder.string(), env);
    ASSERT_EQ(made.status, 0) << made.err;
    const auto added = run_command({QUIZLIB_PATH, "add", ".", "Villes, fleuves", "CITIES.QZ"}, folder.string(), env);
    ASSERT_EQ(added.status, 0) << added.err;
    files = {{"UTILITY.DAT", read("UTILITY.DAT")}, {"CITIES.QZ", read("CITIES.QZ")}};
  }
  // The answers standing on the board, position by position.
  static std::vector<std::string> answers_on(const orrery::testing::Dump& board) {
    std::vector<std::string> answers;
    for (int p = 1; p <= 4; ++p) answers.push_back(columns(board.row(p + 2), 21, 19));
    return answers;
  }
  Files files;
};

TEST_F(PlayTest, MatcherShowsTheQuizAsWritten) {
  const auto run = run_matcher("Space snap Enter", files);
  ASSERT_EQ(run.dumps.size(), 2u) << run.stderr_text;
  EXPECT_EQ(run.dumps[0].trimmed_row(6), "         Villes, fleuves");

  const auto& board = run.dumps[1];
  EXPECT_EQ(columns(board.row(1), 1, 20), "Ville, pays");
  EXPECT_EQ(columns(board.row(1), 21, 20), "Fleuve \"principal\"");
  std::vector<std::string> dealt = answers_on(board);
  for (int p = 1; p <= 4; ++p) {
    EXPECT_EQ(columns(board.row(p + 2), 1, 20), pairs[static_cast<std::size_t>(p - 1)].first) << p;
    // Black on white over the whole bar of the item.
    EXPECT_EQ(board.attribute(p + 2, 20), 0x70) << p;
  }
  std::sort(dealt.begin(), dealt.end());
  std::vector<std::string> answers = answers_of(pairs);
  std::sort(answers.begin(), answers.end());
  EXPECT_EQ(dealt, answers) << "every answer dealt once, exactly as written";
}

TEST_F(PlayTest, MatcherScoresTheQuizAsWritten) {
  const auto deal = answers_on(run_matcher("Space Enter", files).last_dump());
  const auto right = answers_of(pairs);

  const auto all = run_matcher("Space Enter " + arrange_keys(deal, right) + "Esc snap", files);
  ASSERT_FALSE(all.dumps.empty()) << all.stderr_text;
  EXPECT_EQ(all.dumps[0].trimmed_row(10), "Out of 4 items, you matched 4");
  EXPECT_EQ(all.dumps[0].trimmed_row(12), "correctly; you earned a score of 100 %.");

  // Two answers with a comma and a quote exchanged: both are missed, and
  // the review gives each its own answer back.
  auto wrong = right;
  std::swap(wrong[1], wrong[2]);
  const auto two = run_matcher("Space Enter " + arrange_keys(deal, wrong) + "Esc snap Space snap Enter snap", files);
  ASSERT_GE(two.dumps.size(), 3u) << two.stderr_text;
  EXPECT_EQ(two.dumps[0].trimmed_row(10), "Out of 4 items, you matched 2");
  EXPECT_EQ(two.dumps[0].trimmed_row(12), "correctly; you earned a score of 50 %.");
  const auto& review = two.dumps[2];
  EXPECT_EQ(columns(review.row(3), 1, 20), pairs[1].first);
  EXPECT_EQ(columns(review.row(3), 21, 19), pairs[1].second);
  EXPECT_EQ(columns(review.row(4), 1, 20), pairs[2].first);
  EXPECT_EQ(columns(review.row(4), 21, 19), pairs[2].second);
}

}  // namespace
