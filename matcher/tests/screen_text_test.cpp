// Fitting texts into screen fields, and the strict reading of counts.
#include <gtest/gtest.h>

#include "matcher/counts.h"
#include "matcher/screen_text.h"

namespace {

using matcher::cut_to;
using matcher::fill_to;

// Each text goes through both functions at the same width. One that is too long loses its tail
// either way, and a short one gains blanks only in fill_to: 20 characters in 19 lose just the
// exclamation mark.
TEST(ScreenText, CutAndFillKeepTheFieldWidth) {
  struct Case {
    const char* text;
    int width;
    const char* cut;
    const char* filled;
  };
  const Case cases[] = {
      {"", 3, "", "   "},
      {"Oslo", 6, "Oslo", "Oslo  "},
      {"Washington, D.C.", 16, "Washington, D.C.", "Washington, D.C."},
      {"St. Elias Mountains!", 19, "St. Elias Mountains", "St. Elias Mountains"},
      {"abc", 0, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cut_to(c.text, c.width), c.cut) << '"' << c.text << "\" in " << c.width;
    EXPECT_EQ(fill_to(c.text, c.width), c.filled) << '"' << c.text << "\" in " << c.width;
  }
}

TEST(ScreenText, WrapsAtBlanksAndBreaksLongWords) {
  EXPECT_EQ(matcher::wrap_words("one two three", 7), (std::vector<std::string>{"one two", "three"}));
  // Blanks at either end vanish and a run of them inside counts as one.
  EXPECT_EQ(matcher::wrap_words("  spaced   out ", 20), (std::vector<std::string>{"spaced out"}));
  // The ten-letter word breaks at every fourth letter; its rest, IJ, still shares a row with x,
  // which fills the width exactly.
  EXPECT_EQ(matcher::wrap_words("ABCDEFGHIJ x", 4), (std::vector<std::string>{"ABCD", "EFGH", "IJ x"}));
  EXPECT_TRUE(matcher::wrap_words("", 10).empty());
}

// Zero and negative numbers pass, so a caller with a range has to check it separately. 4.0 counts
// as whole, but an exponent is refused.
TEST(Counts, OnlyPlainWholeNumbersAreCounts) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  const Case cases[] = {
      {"12", 12.0f},   {" 3 ", 3.0f},  {"\t7", 7.0f},       {"4.0", 4.0f},
      {"-1", -1.0f},   {"0", 0.0f},    {"2.5", std::nullopt}, {"", std::nullopt},
      {"  ", std::nullopt}, {"12 quizzes", std::nullopt}, {"1E1", std::nullopt},
      {"abc", std::nullopt}, {".", std::nullopt}, {"3,4", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matcher::whole_number(c.text), c.value) << '"' << c.text << '"';
  }
}

}  // namespace
