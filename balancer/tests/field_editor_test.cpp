// The field editor's keys, seen through the statement date field (row 4,
// columns 23 to 38) and the date the summary then shows.
#include <gtest/gtest.h>

#include <cmath>

#include "balancer/tests/script_helpers.h"

namespace balancer::testing {
namespace {

// The date as the summary centres it on row 2 (halves to the even column).
std::string centred_date(const std::string& date) {
  // Without a date the row holds nothing but blanks, which the trimmed row turns into an empty
  // text.
  if (date.empty()) return "";
  // nearbyint rounds halves to even in the default rounding mode, so 7 characters give 16.5 and
  // then column 16. std::round would give 17 and disagree with the summary.
  const double column = std::nearbyint((40.0 - static_cast<double>(date.size())) * 0.5);
  return std::string(static_cast<std::size_t>(column) - 1, ' ') + date;
}

// Each case is checked twice: the dump taken before Enter shows the field while it is edited, and
// the summary shows the text that was really handed over. The two can differ.
TEST(FieldEditor, KeysEditTheEntryAndTheScreenTogether) {
  struct Case {
    std::string keys;
    std::string field;  // columns 23 to 38 of row 4
    int cursor_col;
    std::string result;
    int tones;
  };
  // With the cursor back on the first column, a single character is handed over as an empty text
  // but "12" is kept whole. Insert opens a blank under the cursor without moving it. Right buzzes
  // at the end of the entry, and so does a character typed into a full field, hence 54 tones for
  // three such keys. Esc, Tab and the function keys do nothing and stay silent.
  const Case cases[] = {
      {R"("12" Backspace)", "1_______________", 24, "1", 0},
      {R"("5" Left)", "5_______________", 23, "", 0},
      {R"("5" Left Right)", "5_______________", 24, "5", 0},
      {R"("12" Left Left Left Backspace)", "12______________", 23, "12", 0},
      {R"("123" Left Left Backspace)", "23______________", 23, "23", 0},
      {R"("123" Left Left Left Insert)", " 123____________", 23, " 123", 0},
      {R"("12" Left Left "9")", "92______________", 24, "92", 0},
      {R"("12" Left Right)", "12______________", 25, "12", 0},
      {R"("12" Backspace Backspace Backspace)", "________________", 23, "", 0},
      {R"("ABCDEFGHIJKLMNOP" "Q" Right char:65)", "ABCDEFGHIJKLMNOP", 39, "ABCDEFGHIJKLMNOP", 54},
      {R"("ABCDEFGHIJKLMNOP" Backspace "x")", "ABCDEFGHIJKLMNOx", 39, "ABCDEFGHIJKLMNOx", 0},
      {R"(Right)", "________________", 23, "", 18},
      {R"("7" Right)", "7_______________", 24, "7", 18},
      {R"(Esc Tab F1 F10 Home End Delete Up Down PgUp Insert char:1)", "________________", 23, "", 0},
  };
  for (const Case& c : cases) {
    // The four empty entries answer the balance, the deposits, the checks and the checkbook, so
    // the run reaches the summary without a further buzz.
    const std::string keys = "Enter " + c.keys + " snap Enter" + entry("") + entry("") + entry("") + entry("");
    const ScriptResult result = run_balancer(keys);
    ASSERT_GE(result.dumps.size(), 2u) << c.keys;
    const Dump& field = result.dumps.front();
    // Position 22 of the row text is column 23 of the screen, the first column of the field.
    EXPECT_EQ(field.row(4).substr(22, 16), c.field) << c.keys;
    EXPECT_EQ(field.row(4).substr(0, 22), "Enter statement date: ") << c.keys;
    EXPECT_EQ(field.cursor_row, 4) << c.keys;
    EXPECT_EQ(field.cursor_col, c.cursor_col) << c.keys;
    EXPECT_EQ(tone_count(result), c.tones) << c.keys;
    const Dump& summary = result.last_dump();
    // Stops the case if the run is not at the summary, since row 2 means nothing on another
    // screen.
    ASSERT_EQ(summary.trimmed_row(1), " Ledgerwise:                     Summary:") << c.keys;
    EXPECT_EQ(summary.trimmed_row(2), centred_date(c.result)) << c.keys;
  }
}

// Enter does not redraw the field: the unused places keep their underscores while the balance is
// already being asked for.
TEST(FieldEditor, EnterLeavesTheCursorBelowTheFieldAndTheEntryShown) {
  const ScriptResult result = run_balancer(R"(Enter "3/31" Enter)");
  const Dump& screen = result.last_dump();
  EXPECT_EQ(screen.trimmed_row(4), "Enter statement date: 3/31____________");
  EXPECT_EQ(screen.trimmed_row(8), "bank statement:   $_______________");
}

TEST(FieldEditor, ErrorBuzzIsSixRoundsOfThreeTones) {
  const ScriptResult result = run_balancer("Enter Right");
  std::vector<std::string> tones;
  for (const std::string& event : result.events()) {
    // Cuts off the last number of the event, so only the pitch is compared.
    if (event.rfind("tone ", 0) == 0) tones.push_back(event.substr(0, event.rfind(' ')));
  }
  // Must be an assertion that ends the test, because the loop below reads three tones at a time.
  ASSERT_EQ(tones.size(), 18u);
  for (std::size_t i = 0; i < tones.size(); i += 3) {
    EXPECT_EQ(tones[i], "tone 50.00");
    EXPECT_EQ(tones[i + 1], "tone 100.00");
    EXPECT_EQ(tones[i + 2], "tone 80.00");
  }
}

}  // namespace
}  // namespace balancer::testing
