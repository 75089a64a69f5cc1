// The catalogue and quiz-file readers: both catalogue layouts, whole-line
// items and answers, LF line ends, and every file they refuse.
#include <string>
#include <vector>

#include "matcher/tests/reader_fixture.h"

namespace {

using matcher_test::dos_lines;
using matcher_test::ReaderTest;

// The tables are counted from 1 and the count is stored as a float, hence the rounding before it
// bounds the loop.
std::vector<std::string> names_of(const matcher::MatcherState& s) {
  std::vector<std::string> names;
  for (int i = 1; i <= orrery::round_int(s.quiz_count); ++i) names.push_back(s.quiz_names[i]);
  return names;
}

std::vector<std::string> files_of(const matcher::MatcherState& s) {
  std::vector<std::string> files;
  for (int i = 1; i <= orrery::round_int(s.quiz_count); ++i) files.push_back(s.quiz_files[i]);
  return files;
}

// Drops each CR wherever it stands, which turns the CR LF text of dos_lines into LF text with the
// same lines.
std::string lf_only(std::string text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

// The same three quizzes are written in different layouts and must give identical tables. The
// cases share one matcher, so a later load also has to replace what an earlier one left.
TEST_F(ReaderTest, BothCatalogueLayoutsLoadTheSame) {
  struct Case {
    const char* layout;
    std::string text;
  };
  // The first two lines are free text, whatever commas or quotes they hold, and the closing number
  // may be 0 or 99. The quoted comma stays in the name, and the blank before SEA.QZ is dropped.
  // The last case mixes one-line and two-line entries in a single file.
  const Case cases[] = {
      {"name and file on one line",
       dos_lines({"Free text, with commas", "\"More free text\"", "3", "Rivers,RIV.QZ",
                  "\"Capitals, Europe\",CAP.QZ", "Seas, SEA.QZ", "0"})},
      {"name and file on two lines",
       dos_lines({"Geodrill", "", "3", "Rivers", "RIV.QZ", "\"Capitals, Europe\"", "CAP.QZ", "Seas",
                  "SEA.QZ", "99"})},
      {"LF line ends",
       lf_only(dos_lines({"Geodrill", "x", "3", "Rivers,RIV.QZ", "\"Capitals, Europe\"", "CAP.QZ",
                          "Seas,SEA.QZ", "0"}))},
  };
  for (const auto& c : cases) {
    write("UTILITY.DAT", c.text);
    program().load_catalogue();
    EXPECT_EQ(state().quiz_count, 3.0f) << c.layout;
    EXPECT_EQ(names_of(state()), (std::vector<std::string>{"Rivers", "Capitals, Europe", "Seas"})) << c.layout;
    EXPECT_EQ(files_of(state()), (std::vector<std::string>{"RIV.QZ", "CAP.QZ", "SEA.QZ"})) << c.layout;
  }
}

// Twelve is the largest count the reader takes, so this checks that the last place of the tables,
// index 12, is filled.
TEST_F(ReaderTest, CatalogueOfTwelveQuizzesFillsTheTable) {
  std::string text = dos_lines({"a", "b", "12"});
  for (int i = 1; i <= 12; ++i) text += dos_lines({"Quiz " + std::to_string(i) + ",Q" + std::to_string(i) + ".QZ"});
  text += dos_lines({"0"});
  write("UTILITY.DAT", text);
  program().load_catalogue();
  ASSERT_EQ(state().quiz_count, 12.0f);
  EXPECT_EQ(state().quiz_names[12], "Quiz 12");
  EXPECT_EQ(state().quiz_files[12], "Q12.QZ");
}

// The message is compared in full, so a change to the reader's wording, line number or quoted text
// has to be made here as well.
TEST_F(ReaderTest, RefusedCataloguesSayWhy) {
  struct Case {
    std::string text;
    std::string message;
  };
  // The first four cases have a count that is too small, too large, a fraction or a word. The
  // others stop one step later each time, from the second free line to the number after the last
  // quiz.
  const Case cases[] = {
      {dos_lines({"a", "b", "0", "0"}),
       "UTILITY.DAT, line 3: the number of quizzes must be a whole number from 1 to 12, not \"0\""},
      {dos_lines({"a", "b", "13", "x,X.QZ", "0"}),
       "UTILITY.DAT, line 3: the number of quizzes must be a whole number from 1 to 12, not \"13\""},
      {dos_lines({"a", "b", "2.5", "x,X.QZ", "y,Y.QZ", "0"}),
       "UTILITY.DAT, line 3: the number of quizzes must be a whole number from 1 to 12, not \"2.5\""},
      {dos_lines({"a", "b", "two", "x,X.QZ", "y,Y.QZ", "0"}),
       "UTILITY.DAT, line 3: the number of quizzes must be a whole number from 1 to 12, not \"two\""},
      {dos_lines({"a"}), "UTILITY.DAT ends too early: line 2 is missing"},
      {dos_lines({"a", "b"}), "UTILITY.DAT ends too early: the number of quizzes is missing"},
      {dos_lines({"a", "b", "2", "x,X.QZ"}), "UTILITY.DAT ends too early: the name of quiz 2 is missing"},
      {dos_lines({"a", "b", "2", "x,X.QZ", "y"}), "UTILITY.DAT ends too early: the file of quiz 2 is missing"},
      {dos_lines({"a", "b", "2", "x,X.QZ", "y,Y.QZ"}),
       "UTILITY.DAT ends too early: the number after the last quiz is missing"},
  };
  for (const auto& c : cases) {
    write("UTILITY.DAT", c.text);
    try {
      program().load_catalogue();
      // Reached only when load_catalogue returns without throwing, which means that a bad
      // catalogue was accepted.
      ADD_FAILURE() << "taken: " << c.text;
    } catch (const orrery::Failure& failure) {
      EXPECT_EQ(failure.what(), c.message) << c.text;
    }
  }
  // Every refusal closed the file: a good catalogue loads afterwards.
  write("UTILITY.DAT", dos_lines({"a", "b", "1", "x,X.QZ", "0"}));
  program().load_catalogue();
  EXPECT_EQ(names_of(state()), std::vector<std::string>{"x"});
}

// Unlike the catalogue, a quiz file has no fields within a line: commas and quotes are part of the
// text, and blanks at either end are kept.
TEST_F(ReaderTest, ItemsAndAnswersAreWholeLines) {
  write("Q.QZ", dos_lines({"ITEMS, LEFT", "\"ANSWERS\"", "3", "Washington, D.C.", "Potomac", "He said \"hi\"",
                           "\"quoted\", too", "  Indented", "trailing blank "}));
  ASSERT_EQ(load_quiz("Q.QZ"), "");
  const auto& s = state();
  EXPECT_EQ(s.item_heading, "ITEMS, LEFT");
  EXPECT_EQ(s.answer_heading, "\"ANSWERS\"");
  EXPECT_EQ(s.item_count, 3.0f);
  EXPECT_EQ(s.items[1], "Washington, D.C.");
  EXPECT_EQ(s.answers[1], "Potomac");
  EXPECT_EQ(s.items[2], "He said \"hi\"");
  EXPECT_EQ(s.answers[2], "\"quoted\", too");
  EXPECT_EQ(s.items[3], "  Indented");
  // The trailing blank stays: it makes a different answer from "trailing blank".
  EXPECT_EQ(s.answers[3], "trailing blank ");
}

// Both files come from one text, so only the line ends differ. The count is written with blanks
// around it, which the reader must accept as 2.
TEST_F(ReaderTest, LfLineEndsReadTheSameAsCrLf) {
  const std::string text = dos_lines({"CITY", "RIVER", " 2 ", "Paris", "Seine", "Rome", "Tiber"});
  write("DOS.QZ", text);
  write("UNIX.QZ", lf_only(text));
  ASSERT_EQ(load_quiz("DOS.QZ"), "");
  // This has to be a copy. state() gives a reference into the matcher, and loading the second file
  // would overwrite the values to compare with.
  const matcher::MatcherState dos = state();
  ASSERT_EQ(load_quiz("UNIX.QZ"), "");
  const auto& unix_state = state();
  EXPECT_EQ(unix_state.item_heading, dos.item_heading);
  EXPECT_EQ(unix_state.answer_heading, dos.answer_heading);
  EXPECT_EQ(unix_state.item_count, 2.0f);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(unix_state.items[k], dos.items[k]) << k;
    EXPECT_EQ(unix_state.answers[k], dos.answers[k]) << k;
  }
  EXPECT_EQ(unix_state.answers[2], "Tiber");
}

// Twenty is the largest count allowed, so item and answer 20 must land in the last places in use.
TEST_F(ReaderTest, TwentyItemsFillTheTable) {
  std::string text = dos_lines({"I", "A", "20"});
  for (int k = 1; k <= 20; ++k) text += dos_lines({"item " + std::to_string(k), "answer " + std::to_string(k)});
  write("FULL.QZ", text);
  ASSERT_EQ(load_quiz("FULL.QZ"), "");
  EXPECT_EQ(state().items[20], "item 20");
  EXPECT_EQ(state().answers[20], "answer 20");
}

// A good quiz is loaded first so that there is something to lose. A refused file must leave its
// heading, count and answer untouched, even when the fault shows only at the last line.
TEST_F(ReaderTest, RefusedQuizFilesSayWhyAndKeepThePreviousQuiz) {
  write("GOOD.QZ", dos_lines({"CITY", "RIVER", "1", "Paris", "Seine"}));
  ASSERT_EQ(load_quiz("GOOD.QZ"), "");

  struct Case {
    std::string text;
    std::string message;
  };
  const std::string range = "BAD.QZ, line 3: the number of items must be a whole number from 1 to 20, not ";
  const Case cases[] = {
      {dos_lines({"I", "A", "0"}), range + "\"0\""},
      {dos_lines({"I", "A", "21", "x", "y"}), range + "\"21\""},
      {dos_lines({"I", "A", "1.5", "x", "y"}), range + "\"1.5\""},
      {dos_lines({"I", "A", "", "x", "y"}), range + "\"\""},
      {dos_lines({"I", "A", "1,x", "y", "z"}), range + "\"1,x\""},
      {dos_lines({"I", "A", "a count of twenty-one items", "x", "y"}), range + "\"a count of twenty-on...\""},
      {"", "BAD.QZ ends before line 1 (the heading of the items)"},
      {dos_lines({"I"}), "BAD.QZ ends before line 2 (the heading of the answers)"},
      {dos_lines({"I", "A"}), "BAD.QZ ends before line 3 (the number of items)"},
      {dos_lines({"I", "A", "2", "x", "y"}), "BAD.QZ ends before line 6 (item 2)"},
      {dos_lines({"I", "A", "2", "x", "y", "z"}), "BAD.QZ ends before line 7 (the answer of item 2)"},
  };
  for (const auto& c : cases) {
    write("BAD.QZ", c.text);
    // load_quiz turns the refusal into its message. If a bad file were taken it would give an
    // empty string, which differs from each expected message.
    EXPECT_EQ(load_quiz("BAD.QZ"), c.message) << c.text;
    EXPECT_EQ(state().item_heading, "CITY") << c.text;
    EXPECT_EQ(state().item_count, 1.0f) << c.text;
    EXPECT_EQ(state().answers[1], "Seine") << c.text;
  }
  // Every refusal closed the file: the next quiz loads.
  ASSERT_EQ(load_quiz("GOOD.QZ"), "");
}

// Calls the matcher directly because the fixture's load_quiz catches QuizRefused, and this test
// has to tell the two kinds of exception apart.
TEST_F(ReaderTest, MissingQuizFileIsTheRunTimeFailure) {
  state().quiz_file = "NONE.QZ";
  try {
    program().load_quiz();
    ADD_FAILURE() << "a missing file was taken";
  } catch (const matcher::QuizRefused&) {
    // Handlers are tried in the order written, so a QuizRefused ends up here even if the next
    // handler could take it too.
    ADD_FAILURE() << "a missing file is not a refused one";
  } catch (const orrery::Failure& failure) {
    // Only the file's name is looked for, which leaves the rest of the run-time's wording free to
    // change.
    EXPECT_NE(std::string(failure.what()).find("NONE.QZ"), std::string::npos) << failure.what();
  }
}

}  // namespace
