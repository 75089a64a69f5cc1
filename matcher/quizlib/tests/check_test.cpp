// Checking catalogues and quizzes as matcher reads them, writing catalogue
// entries that matcher reads back, and replacing files safely.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "matcher/quizlib/catalogue.h"
#include "matcher/quizlib/quiz_check.h"
#include "matcher/quizlib/safe_file.h"
#include "matcher/quizlib/tests/quiz_folder.h"
#include "platform/core/run_files.h"

namespace {

namespace fs = std::filesystem;
using namespace quizlib;
using orrery::same_file;

// Builds small catalogues and quizzes in a folder and compares what checking, writing and
// replacing them gives with exact expected results. crlf and catalogue_of make the bytes; checked
// writes them, runs check_catalogue and flattens the report into one string, so that a wrong word,
// a missing line or a changed order fails the case. The catalogue and safe file tests call the
// library directly, then read the files back or count what is left in the folder. Some tests also
// read the disk at ORRERY_SOURCE_DISK.
std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

const std::string good_quiz = crlf({"CITY", "RIVER", "2", "Paris", "Seine", "Rome", "Tiber"});

// The entries bring their own CR LF, and the closing number 0 follows them. The count is not
// worked out from the entries, so a case can make the two disagree.
std::string catalogue_of(const std::string& entries, const std::string& count = "1") {
  return crlf({"free", "free", count}) + entries + "0\r\n";
}

// One fixture serves three suites: the aliases below give TEST_F a suite name for each subject.
// checked does not empty the folder, so files from an earlier call stay unless the test removes
// them.
class Folder : public quizlib_test::QuizFolder {
 protected:
  // Every problem and note of the check, a line each, quizzes after the catalogue's.
  std::string checked(const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files) write(name, bytes);
    const CatalogueReport report = check_catalogue(folder.string(), "UTILITY.DAT", "");
    std::string text;
    // Within a part the problems come before the notes, and the expected texts are written in that
    // order.
    const auto add = [&text](const Report& part) {
      for (const auto& problem : part.problems) text += "problem: " + problem + "\n";
      for (const auto& note : part.notes) text += "note: " + note + "\n";
    };
    add(report);
    for (const auto& quiz : report.quizzes) add(quiz.quiz);
    return text;
  }
};

using CheckTest = Folder;

TEST_F(CheckTest, TheDisksOwnCatalogueHasNoProblems) {
  const CatalogueReport report = check_catalogue(ORRERY_SOURCE_DISK, "UTILITY.DAT", "");
  // Asserted, since the checks after it mean nothing for a catalogue that was not loaded.
  ASSERT_TRUE(report.loaded);
  EXPECT_EQ(report.problem_count(), 0);
  EXPECT_GE(report.quizzes.size(), 8u);
  for (const auto& quiz : report.quizzes) EXPECT_TRUE(quiz.quiz.items.has_value()) << quiz.entry.file;
}

TEST_F(CheckTest, BrokenCatalogueAndQuizzesAreReported) {
  // One character more than the 19 that the screen shows of an answer. The expected message quotes
  // substr(1), the last 19, as what is left to see.
  const std::string twenty(20, 'x');
  const struct {
    const char* what;
    std::map<std::string, std::string> files;
    std::string report;
  } cases[] = {
      {"a good one", {{"UTILITY.DAT", catalogue_of("Rivers,R.QZ\r\n")}, {"R.QZ", good_quiz}}, ""},
      {"a missing quiz file", {{"UTILITY.DAT", catalogue_of("Rivers,R.QZ\r\n")}},
       "problem: cannot open R.QZ: no such file\n"},
      {"no final number", {{"UTILITY.DAT", crlf({"free", "free", "1", "Rivers,R.QZ"})}, {"R.QZ", good_quiz}},
       "problem: UTILITY.DAT ends too early: the number after the last quiz is missing\n"},
      {"a count that is short",
       {{"UTILITY.DAT", catalogue_of("Rivers,R.QZ\r\nMore rivers,R.QZ\r\n")}, {"R.QZ", good_quiz}},
       "problem: UTILITY.DAT: after quiz 1 comes \"More rivers\" where the closing number stands; the count on line 3 "
       "may be short\n"},
      {"text after the closing number",
       {{"UTILITY.DAT", catalogue_of("Rivers,R.QZ\r\n") + "Lost,L.QZ\r\n"}, {"R.QZ", good_quiz}},
       "problem: UTILITY.DAT: \"Lost\" and what follows it come after the closing number and are not read; the count "
       "on line 3 may be short\n"},
      {"thirteen quizzes", {{"UTILITY.DAT", catalogue_of("", "13")}},
       "problem: UTILITY.DAT, line 3: the number of quizzes must be a whole number from 1 to 12, not \"13\"\n"},
      {"a long name and a shared one",
       {{"UTILITY.DAT", catalogue_of("A name that is too long to be shown,R.QZ\r\nA,R.QZ\r\nA,R.QZ\r\n", "3")},
        {"R.QZ", good_quiz}},
       "problem: UTILITY.DAT, quiz 1: the name \"A name that is too long to be shown\" is 35 characters long; the "
       "selection screen shows at most 31: \"A name that is too long to be s\"\n"
       "note: UTILITY.DAT: quizzes 2, 3 have the same name \"A\"\n"},
      {"21 items", {{"UTILITY.DAT", catalogue_of("Big,B.QZ\r\n")}, {"B.QZ", crlf({"I", "A", "21"})}},
       "problem: B.QZ, line 3: the number of items must be a whole number from 1 to 20, not \"21\"\n"},
      {"a long answer and an empty item",
       {{"UTILITY.DAT", catalogue_of("Q,Q.QZ\r\n")}, {"Q.QZ", crlf({"I", "A", "2", "", "a", "i", twenty})}},
       "problem: Q.QZ, line 4: item 1 is empty\n"
       "problem: Q.QZ, line 7: the answer of item 2 \"" + twenty + "\" is 20 characters long; the screen shows at most "
       "19: \"" + twenty.substr(1) + "\"\n"},
      {"LF line ends", {{"UTILITY.DAT", catalogue_of("Q,Q.QZ\r\n")}, {"Q.QZ", "I\nA\n1\ni\na\n"}},
       "problem: Q.QZ, line 1: ends in LF alone, not in CR LF as the lines of the disk's files do (and so do 4 more "
       "lines)\n"},
      {"CR CR LF", {{"UTILITY.DAT", catalogue_of("Q,Q.QZ\r\n")}, {"Q.QZ", "I\r\r\nA\r\n1\r\ni\r\na\r\n"}},
       "problem: Q.QZ, line 3: the number of items must be a whole number from 1 to 20, not \"A\"\n"
       "problem: Q.QZ, line 1: ends in CR CR LF, which matcher reads as this line and an empty one after it\n"},
      {"a count that is short in a quiz",
       {{"UTILITY.DAT", catalogue_of("Q,Q.QZ\r\n")}, {"Q.QZ", crlf({"I", "A", "1", "i", "a", "j", "b", ""})}},
       "problem: Q.QZ, line 6: the count on line 3 is 1, so matcher reads nothing from here on\n"},
      {"a Ctrl-Z inside", {{"UTILITY.DAT", catalogue_of("Q,Q.QZ\r\n")}, {"Q.QZ", good_quiz + "\x1aj\r\nb\r\n"}},
       "problem: Q.QZ, line 8: a Ctrl-Z (character 26) ends the file there for matcher, which reads nothing after it\n"},
      {"a Ctrl-Z at the end", {{"UTILITY.DAT", catalogue_of("Q,Q.QZ\r\n")}, {"Q.QZ", good_quiz + "\x1a"}}, ""},
      {"UTF-8 text", {{"UTILITY.DAT", catalogue_of("Q,Q.QZ\r\n")}, {"Q.QZ", crlf({"I", "A", "1", "Z\xC3\xBCrich", "Limmat"})}},
       "note: Q.QZ, line 4: looks like UTF-8 text, which matcher shows in code page 437 as \"Z\xE2\x94\x9C\xE2\x95\x9Drich\" "
       "(quizlib make writes quiz texts in code page 437)\n"},
      {"a cursor move", {{"UTILITY.DAT", catalogue_of("Q,Q.QZ\r\n")}, {"Q.QZ", crlf({"I", "A", "1", "a\x1d" "b", "c"})}},
       "problem: Q.QZ, line 4: item 1 \"a\xE2\x86\x94" "b\" holds a character that cannot stand in a quiz: as character 29 "
       "of code page 437 it moves the cursor back a column\n"},
  };
  for (const auto& c : cases) {
    // The folder is emptied first, or the R.QZ of the first case would still be there for the
    // second, which needs it missing.
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
    EXPECT_EQ(checked(c.files), c.report) << c.what;
  }
}

TEST_F(CheckTest, AQuizOnlyOnTheDiskIsTakenFromThere) {
  write("UTILITY.DAT", catalogue_of("Europe,EUROCAPS.QZ\r\n"));
  const CatalogueReport report = check_catalogue(folder.string(), "UTILITY.DAT", ORRERY_SOURCE_DISK);
  ASSERT_EQ(report.quizzes.size(), 1u);
  // The quiz is not written to the folder, so it has to come from the disk named in the third
  // argument. Found there, it is a note and no problem, unlike the missing file in the cases
  // above.
  EXPECT_EQ(report.problem_count(), 0);
  EXPECT_EQ(report.quizzes[0].quiz.notes, std::vector<std::string>{"EUROCAPS.QZ is not in this folder; matcher takes the disk's"});
}

using CatalogueTest = Folder;

// Each name is written so that matcher reads back exactly that name.
TEST_F(CatalogueTest, EntriesAreWrittenAsMatcherReadsThemBack) {
  // Twelve names, of which six can be written. The three with a line end or character 26 are out,
  // and so are the two that hold both a comma and a quote and the one that begins with a quote.
  // Say "hi" here stays in: it has quotes, but neither a comma nor a quote at its start.
  const std::vector<std::string> names = {
      "Rivers", "Ports, Gulfs and Seas", " leading blank", "trailing blank ", "Say \"hi\" here", "x,\"y", "a\"b,c",
      "\"quoted\"", "tab\tinside", "line\nend", "line\rend", "end\x1a of file",
  };
  Catalogue catalogue = new_catalogue();
  std::vector<std::string> writable;
  for (const auto& name : names) {
    // writable grows together with the catalogue's quizzes, so the names read back can be compared
    // by index.
    if (catalogue_item(name)) {
      catalogue.quizzes.push_back({name, "R.QZ"});
      writable.push_back(name);
    }
  }
  // Those that need double quotes and hold one cannot be written, nor those
  // that matcher's reader would end early: a line end, the end-of-file mark.
  EXPECT_EQ(writable.size(), names.size() - 6);
  EXPECT_FALSE(catalogue_item("x,\"y"));
  EXPECT_FALSE(catalogue_item("\"quoted\""));
  EXPECT_FALSE(catalogue_item("line\nend"));
  EXPECT_FALSE(catalogue_item("end\x1a of file"));
  // R.QZ is not made in this test: only the catalogue itself is written and read back.
  write("UTILITY.DAT", catalogue_bytes(catalogue));
  const Catalogue back = read_catalogue((folder / "UTILITY.DAT").string());
  EXPECT_EQ(back.first_line, catalogue.first_line);
  EXPECT_EQ(back.second_line, catalogue.second_line);
  ASSERT_EQ(back.quizzes.size(), writable.size());
  for (std::size_t i = 0; i < writable.size(); ++i) EXPECT_EQ(back.quizzes[i].name, writable[i]);
  // The disk's catalogue keeps its free lines and entries when written again.
  const Catalogue disk = read_catalogue(std::string(ORRERY_SOURCE_DISK) + "/UTILITY.DAT");
  // The copy goes into the test's folder, over the catalogue written above; the disk is only read.
  write("UTILITY.DAT", catalogue_bytes(disk));
  const Catalogue again = read_catalogue((folder / "UTILITY.DAT").string());
  EXPECT_EQ(again.first_line, disk.first_line);
  ASSERT_EQ(again.quizzes.size(), disk.quizzes.size());
  for (std::size_t i = 0; i < disk.quizzes.size(); ++i) {
    EXPECT_EQ(again.quizzes[i].name, disk.quizzes[i].name);
    EXPECT_EQ(again.quizzes[i].file, disk.quizzes[i].file);
  }
}

using SafeFileTest = Folder;

TEST_F(SafeFileTest, ReplacesWholeKeepingPermissions) {
  write("Q.QZ", "old");
  // 0640 differs from the 0600 that mkstemp gives a new file and from the 0644 of a common mask,
  // so neither can pass for the kept permissions.
  ASSERT_EQ(::chmod((folder / "Q.QZ").c_str(), 0640), 0);
  replace_file((folder / "Q.QZ").string(), "new contents");
  EXPECT_EQ(read("Q.QZ"), "new contents");
  EXPECT_EQ(fs::status(folder / "Q.QZ").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  replace_file((folder / "NEW.QZ").string(), "made");
  EXPECT_EQ(read("NEW.QZ"), "made");
  // The two are Q.QZ and NEW.QZ. A directory_iterator also gives names that begin with a dot, so a
  // leftover temporary file would be counted.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2) << "no new file left behind";
}

TEST_F(SafeFileTest, AFailedWriteLeavesEverythingAsItWas) {
  write("KEEP.QZ", "old");
  fs::create_directory(folder / "A_FOLDER");
  // Two ways to fail before any new file exists: the target is a folder, or the folder to write in
  // is missing and mkstemp cannot make a file there.
  EXPECT_THROW(replace_file((folder / "A_FOLDER").string(), "x"), std::runtime_error);
  EXPECT_THROW(replace_file((folder / "missing" / "Q.QZ").string(), "x"), std::runtime_error);
  EXPECT_EQ(read("KEEP.QZ"), "old");
  // KEEP.QZ and A_FOLDER, and nothing else.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
  EXPECT_TRUE(same_file((folder / "KEEP.QZ").string(), (folder / "." / "KEEP.QZ").string()));
  // Neither NEW nor sub exists, so the two can be matched only by their paths, with sub/..
  // cancelled out.
  EXPECT_TRUE(same_file((folder / "NEW").string(), (folder / "sub" / ".." / "NEW").string()));
  EXPECT_FALSE(same_file((folder / "KEEP.QZ").string(), (folder / "NEW").string()));
}

TEST_F(SafeFileTest, WhatIsNotAFileIsNeverReplaced) {
  // A pipe (or a device, which a link may name) in the file's place stays
  // what it is: a new file renamed over it would take its place for good.
  ASSERT_EQ(::mkfifo((folder / "PIPE").c_str(), 0600), 0);
  // The link's target is relative, so it is resolved from the folder that holds the link.
  fs::create_symlink("PIPE", folder / "LINK.QZ");
  // The refusal has to come from looking at the file's type: opening a pipe for writing would wait
  // for a reader, and this test has none.
  EXPECT_THROW(replace_file((folder / "PIPE").string(), "x"), std::runtime_error);
  EXPECT_THROW(replace_file((folder / "LINK.QZ").string(), "x"), std::runtime_error);
  EXPECT_TRUE(fs::is_fifo(folder / "PIPE"));
  // PIPE and LINK.QZ. The type is checked before the temporary file is made, so a refusal has
  // nothing to clean up.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2) << "no new file left behind";
}

}  // namespace
