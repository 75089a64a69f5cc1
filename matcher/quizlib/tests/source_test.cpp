// Making a quiz from a source: the two forms, every refusal with its line
// and reason, the notes, and the disk's quizzes shown and made again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "matcher/quizlib/matcher_reader.h"
#include "matcher/quizlib/quiz_source.h"
#include "matcher/quizlib/source_lines.h"
#include "matcher/quizlib/tests/quiz_folder.h"
#include "platform/base/failure.h"
#include "platform/core/input_file.h"

namespace {

using namespace quizlib;

// Feeds source texts straight to quiz_from_source, without running the program, and compares the
// quiz, the notes or the reasons of refusal that come back. The helpers turn a refusal into one
// string with a line for each reason, so a case checks the wording, the order and the absence of
// further reasons at once. The last test goes the other way: it reads the disk's real quizzes,
// turns each into a source and expects making it again to give the same bytes.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// The reasons a source is refused for, joined a line each; "" when taken.
std::string refusal(const std::string& source, SourceForm form = SourceForm::tabs) {
  // Only SourceRefused is turned into text; another exception passes through and fails the test.
  // The quiz itself is dropped, since the reasons are all that matters here.
  try {
    quiz_from_source("S", source, form);
  } catch (const SourceRefused& refused) {
    return joined(refused.reasons());
  }
  return "";
}

std::string items(int count, const std::string& answer_prefix = "a") {
  std::string text = "I\tA\n";
  for (int k = 1; k <= count; ++k) text += "i" + std::to_string(k) + "\t" + answer_prefix + std::to_string(k) + "\n";
  return text;
}

TEST(QuizSource, CommaSeparatedFieldsAsSpreadsheetsSaveThem) {
  // Each line has its own trap: a byte order mark before a quoted heading, doubled quotes inside a
  // quoted field, empty columns at the end, two lines with nothing but empty fields, and quotes
  // inside a field that does not begin with one.
  const std::string csv =
      "\xEF\xBB\xBF\"City, country\",River\r\n"
      "\"Z\xC3\xBCrich, Schweiz\",\"the \"\"Limmat\"\"\"\r\n"
      "Besan\xC3\xA7on,Doubs,,\r\n"
      ",\r\n"
      "\"\",\"\"\r\n"
      "Malm\xC3\xB6 \"city\",\xC3\x96resund\r\n";
  const MadeQuiz made = quiz_from_source("S", csv, SourceForm::commas);
  EXPECT_EQ(made.quiz.item_heading, "City, country");
  EXPECT_EQ(made.quiz.answer_heading, "River");
  // Three pairs remain, as the two empty lines are passed over without a note. The texts are now
  // in code page 437, one byte for each letter: ü is 81, ç is 87, ö is 94 and Ö is 99.
  const std::vector<std::pair<Text, Text>> expected = {
      {"Z\x81rich, Schweiz", "the \"Limmat\""},
      {"Besan\x87on", "Doubs"},
      {"Malm\x94 \"city\"", "\x99resund"},
  };
  EXPECT_EQ(made.quiz.pairs, expected);
  EXPECT_TRUE(made.notes.empty());
}

TEST(QuizSource, TheFormFollowsTheNameOrTheFirstLine) {
  // A name ending in .csv, in any case, outweighs the tab in the first line. For the other names
  // here the first line decides.
  EXPECT_EQ(source_form("quiz.CSV", "a\tb\n"), SourceForm::commas);
  EXPECT_EQ(source_form("quiz.txt", "a\tb\n"), SourceForm::tabs);
  EXPECT_EQ(source_form("quiz.txt", "a,b\n"), SourceForm::commas);
  // The literal is split because the letter a is a hexadecimal digit and would otherwise be read
  // as part of the escape \xBF.
  EXPECT_EQ(source_form("quiz", "\xEF\xBB\xBF" "a\tb\r\n"), SourceForm::tabs);
}

TEST(QuizSource, EachRefusalNamesItsLineAndReason) {
  const std::string twenty(20, 'x');
  // The length cases stand one character past each limit: 21 for an item or a heading, 20 for an
  // answer, which may have only 19. The message ends with the part that would still be shown, so
  // the answer of 20 is followed by its first 19 characters, written here as twenty.substr(1). In
  // the last case the line with one column keeps its place as item 1, and the next line is item 2.
  const struct {
    const char* what;
    std::string source;
    SourceForm form;
    std::string reasons;
  } cases[] = {
      {"no items", "I\tA\n\n", SourceForm::tabs, "S, line 1: the headings, but no items after them\n"},
      {"empty file", "", SourceForm::tabs,
       "S, line 1: the file is empty: its first line holds the two headings, each line after it an item and its "
       "answer\n"},
      {"21 items", items(21), SourceForm::tabs, "S, line 22: item 21 of 21: a quiz holds at most 20 items\n"},
      {"item of 21", "I\tA\n" + twenty + "y\tb\n", SourceForm::tabs,
       "S, line 2: item 1 \"" + twenty + "y\" is 21 characters long; the screen shows at most 20: \"" + twenty + "\"\n"},
      {"item heading of 21", twenty + "y\tA\ni\ta\n", SourceForm::tabs,
       "S, line 1: the heading of the items \"" + twenty + "y\" is 21 characters long; the screen shows at most 20: \"" +
           twenty + "\"\n"},
      {"answer of 20", "I\tA\ni\t" + twenty + "\n", SourceForm::tabs,
       "S, line 2: the answer of item 1 \"" + twenty + "\" is 20 characters long; the screen shows at most 19: \"" +
           twenty.substr(1) + "\"\n"},
      {"answer heading of 21", "I\t" + twenty + "y\ni\ta\n", SourceForm::tabs,
       "S, line 1: the heading of the answers \"" + twenty + "y\" is 21 characters long; the screen shows at most 20: \"" +
           twenty + "\"\n"},
      {"outside code page 437", "I\tA\nK\xC5\x91r\xC3\xB6s\tPest\n", SourceForm::tabs,
       "S, line 2: \"\xC5\x91\" (U+0151) is not in code page 437\n"},
      {"empty item and empty answer", "I\tA\n\ta\ni\t\n", SourceForm::tabs,
       "S, line 2: item 1 is empty\nS, line 3: the answer of item 2 is empty\n"},
      {"one column", "I\tA\nParis\n", SourceForm::tabs,
       "S, line 2: 1 column, where a line holds two: an item and its answer, separated by a tab\n"},
      {"three columns", "I,A\nParis,France,Seine\n", SourceForm::commas,
       "S, line 2: 3 columns, where a line holds two: an item and its answer, separated by a comma (a text with a "
       "comma goes in double quotes)\n"},
      {"an open quote", "I,A\n\"Paris,France\n", SourceForm::commas,
       "S, line 2: a field in double quotes runs past the end of the line (a quiz text is one line)\n"},
      {"text after a quote", "I,A\n\"Paris\" x,France\n", SourceForm::commas,
       "S, line 2: text follows the closing double quote of field 1 (a double quote inside a quoted field is written "
       "twice)\n"},
      {"not UTF-8", "I\tA\nZ\xFCrich\tLimmat\n", SourceForm::tabs,
       "S, line 2: the text is not UTF-8 (save the file as UTF-8 text)\n"},
      {"a control character", "I,A\n\"a\tb\",c\n", SourceForm::commas,
       "S, line 2: a control character (U+0009) cannot stand in a quiz\n"},
      {"a note that ends a line", "I\tA\nSong\t\xE2\x99\xAA\n", SourceForm::tabs,
       "S, line 2: \"\xE2\x99\xAA\" cannot stand in a quiz: as character 13 of code page 437 it ends a line\n"},
      {"an arrow that ends the file", "I\tA\nA \xE2\x86\x92 B\tb\n", SourceForm::tabs,
       "S, line 2: \"\xE2\x86\x92\" cannot stand in a quiz: as character 26 of code page 437 it marks the end of the "
       "file\n"},
      {"an arrow that moves the cursor", "I\tA\nA \xE2\x86\x94 B\tb\n", SourceForm::tabs,
       "S, line 2: \"\xE2\x86\x94\" cannot stand in a quiz: as character 29 of code page 437 it moves the cursor back "
       "a column\n"},
      {"several, in line order", "I\tA\nx\n" + twenty + "y\tb\n\xC5\x91\tc\n", SourceForm::tabs,
       "S, line 2: 1 column, where a line holds two: an item and its answer, separated by a tab\n"
       "S, line 3: item 2 \"" + twenty + "y\" is 21 characters long; the screen shows at most 20: \"" + twenty + "\"\n"
       "S, line 4: \"\xC5\x91\" (U+0151) is not in code page 437\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(c.source, c.form), c.reasons) << c.what;
}

TEST(QuizSource, ASourceAsLargeAsAFileMayBeIsRefusedLineByLineAtOnce) {
  // Hundreds of thousands of lines that are not UTF-8: each is told once, in
  // the order of the lines, without each reason looking through every line.
  constexpr int bad_lines = 100000;
  std::string source = "I\tA\n";
  // The byte FF occurs nowhere in UTF-8, so every one of these lines is bad by itself.
  for (int k = 0; k < bad_lines; ++k) source += "\xFF\tx\n";
  std::vector<std::string> reasons;
  try {
    quiz_from_source("S", source, SourceForm::tabs);
  } catch (const SourceRefused& refused) {
    reasons = refused.reasons();
  }
  ASSERT_EQ(reasons.size(), static_cast<std::size_t>(bad_lines) + 1);
  EXPECT_EQ(reasons[0], "S, line 2: the text is not UTF-8 (save the file as UTF-8 text)");
  EXPECT_EQ(reasons.back(), "S, line " + std::to_string(bad_lines + 1) + ": the text is not UTF-8 (save the file as UTF-8 text)");
}

// The reader tells each fault as its line is taken, holds only what a quiz
// can hold, and says when no later line can make the source a quiz.
TEST(QuizSource, TheReaderTellsFaultsAsTheLinesComeAndKnowsWhenToStop) {
  std::vector<std::pair<int, std::string>> told;
  SourceReader reader("S", SourceForm::tabs, [&told](int line, const std::string& message) { told.emplace_back(line, message); });
  reader.take_line("I\tA");
  reader.take_line("Paris");
  ASSERT_EQ(told.size(), 1u) << "told before the next line is read";
  EXPECT_EQ(told[0].first, 2);
  EXPECT_EQ(told[0].second, "S, line 2: 1 column, where a line holds two: an item and its answer, separated by a tab");
  for (int k = 2; k <= 20; ++k) {
    reader.take_line("i" + std::to_string(k) + "\ta" + std::to_string(k));
    reader.take_line("  ");  // passed over, not an item
  }
  EXPECT_FALSE(reader.over_limit()) << "20 items";
  reader.take_line("i21\ta21");
  ASSERT_TRUE(reader.over_limit());
  reader.end_at_limit();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1].second, "S, line 41: item 21: a quiz holds at most 20 items; the source was read no further");
}

TEST(QuizSource, ALineBeyondTheLimitIsRefusedWhole) {
  const std::string limit(source_line_limit_bytes - 2, 'x');
  EXPECT_EQ(refusal("I\tA\ni\t" + limit + "y\n"),
            "S, line 2: the line is more than 4096 bytes long, where a line holds two texts of at most 20 characters\n");
  // Up to the limit, a line is judged by its texts as ever.
  EXPECT_EQ(refusal("I\tA\ni\t" + limit + "\n").find("the line is more than"), std::string::npos);
}

class SourceFile : public quizlib_test::QuizFolder {};

// A file's lines as the reader of files gives them: through a buffer far
// smaller than the file, each line whole up to the limit and a byte.
TEST_F(SourceFile, LinesComeWholeWhateverTheBuffer) {
  const std::string limit(source_line_limit_bytes, 'x');
  std::string many;
  std::vector<std::string> many_lines;
  for (int k = 0; k < 20000; ++k) {
    many_lines.push_back("line " + std::to_string(k));
    many += many_lines.back() + (k % 2 == 0 ? "\n" : "\r\n");
  }
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty", "", {}},
      {"a byte order mark only", "\xEF\xBB\xBF", {}},
      {"a byte order mark and a line end", "\xEF\xBB\xBF\n", {""}},
      {"CR LF, and no end on the last", "a\r\nb", {"a", "b"}},
      {"an empty line", "a\n\nb\n", {"a", "", "b"}},
      {"a CR inside a line", "a\rb\n", {"a\rb"}},
      {"a line of the limit with CR LF", limit + "\r\nz", {limit, "z"}},
      {"a line far beyond the limit", std::string(200000, 'y') + "\r\nz\n",
       {std::string(source_line_limit_bytes + 1, 'y'), "z"}},
      {"lines across many fills", many, many_lines},
  };
  for (const auto& c : cases) {
    write("source", c.bytes);
    SourceLines lines((folder / "source").string(), "cannot open source");
    std::vector<std::string> got;
    for (std::string line; lines.next(line);) got.push_back(line);
    EXPECT_TRUE(got == c.lines) << c.what << ": " << got.size() << " lines";
  }
  try {
    SourceLines folder_lines(folder.string(), "cannot open it");
    ADD_FAILURE() << "a folder is read as a source";
  } catch (const orrery::Failure& failure) {
    EXPECT_STREQ(failure.what(), "cannot open it: it is a folder");
  }
}

TEST(QuizSource, TwentyItemsOfFullWidthAreTaken) {
  std::string source = std::string(20, 'H') + "\t" + std::string(20, 'h') + "\n";
  // The added zero keeps each number at two digits, so that items are exactly 20 characters and
  // answers exactly 19, the largest sizes allowed, with the largest number of items.
  for (int k = 1; k <= 20; ++k) source += std::string(18, 'i') + (k < 10 ? "0" : "") + std::to_string(k) + "\t" +
                                          std::string(17, 'a') + (k < 10 ? "0" : "") + std::to_string(k) + "\n";
  EXPECT_EQ(refusal(source), "");
}

TEST(QuizSource, SharedAnswersAreTakenAndTold) {
  const MadeQuiz made = quiz_from_source("S", "Country\tContinent\nPeru\tSouth America\nKenya\tAfrica\n"
                                         "Chile\tSouth America\nGhana\tAfrica\nFiji\tOceania\n", SourceForm::tabs);
  EXPECT_EQ(joined(made.notes),
            "S, line 2: items 1 and 3 have the same answer \"South America\"; they are interchangeable when scored\n"
            "S, line 3: items 2 and 4 have the same answer \"Africa\"; they are interchangeable when scored\n");
}

// Every quiz of the disk, read by matcher, shown and made again, is the
// same file to the byte.
TEST(QuizSource, ShowThenMakeGivesEveryQuizOfTheDiskBack) {
  const std::filesystem::path disk = ORRERY_SOURCE_DISK;
  int quizzes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(disk)) {
    // The comparison heeds case, so only names ending in capital .QZ are counted.
    if (entry.path().extension() != ".QZ") continue;
    ++quizzes;
    // Adds the file's name to any failure in this turn of the loop, which would otherwise not say
    // which quiz differs.
    SCOPED_TRACE(entry.path().filename().string());
    MatcherReader reader(disk.string(), "");
    const Quiz quiz = reader.load_quiz(entry.path().filename().string());
    const std::string source = source_text(quiz);
    // The name S has no ending to go by, so the form is found from the first line of the shown
    // text.
    const MadeQuiz made = quiz_from_source("S", source, source_form("S", source));
    EXPECT_EQ(quiz_file_bytes(made.quiz), orrery::read_input_file(entry.path().string(), "read"));
  }
  // Without a least number, a folder holding no quizzes would pass with nothing compared.
  EXPECT_GE(quizzes, 8);
}

}  // namespace
