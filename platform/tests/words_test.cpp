// A command line's words: split at blanks, and joined again into the
// command line that a program is handed.
#include <gtest/gtest.h>

#include "platform/base/words.h"

namespace orrery {
namespace {

TEST(Words, JoinedWithOneBlankBetweenEachTwoAndSplitBack) {
  const struct {
    std::vector<std::string> words;
    std::string line;
  } cases[] = {
      {{}, ""},
      {{"SAMPLE"}, "SAMPLE"},
      {{"lp", "-d", "office"}, "lp -d office"},
      // A word given empty keeps its place on the line.
      {{"", "SAMPLE"}, " SAMPLE"},
      {{"a", "", "b"}, "a  b"},
  };
  for (const auto& c : cases) EXPECT_EQ(join_with_blanks(c.words), c.line) << c.line;
  for (const std::string line : {"lp -d office", "clipview SAMPLE"}) {
    EXPECT_EQ(join_with_blanks(split_at_blanks(line)), line);
  }
  EXPECT_EQ(split_at_blanks(" \tlp  -d\toffice "), (std::vector<std::string>{"lp", "-d", "office"}));
}

}  // namespace
}  // namespace orrery
