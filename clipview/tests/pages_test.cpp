// clipview end to end in script mode: the banners, the header, pages of
// nine pictures with their labels, the pauses and the way out, on small
// libraries made in the test and on the disk's own library. Every screen is
// compared pixel by pixel with one drawn from the pictures' bits and the font.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "clipview/tests/clipview_run.h"

namespace {

using namespace clipview_test;
using orrery::testing::ScriptResult;

std::string number(int k) { return "PICTURE " + std::to_string(k); }

// Page p (from 1) of a library of count numbered pictures, as its pause shows it.
ExpectedScreen numbered_page(const std::string& base, int count, int page) {
  ExpectedScreen screen;
  screen.banners_and_header(base, count);
  if (page > 1) {
    screen.prompt();
    screen.clear_box(176, 0, 319, 7);
  }
  for (int n = 1; n <= 9 && 9 * (page - 1) + n <= count; ++n) {
    const int k = 9 * (page - 1) + n;
    screen.page_picture(n, name_of(number(k)), picture_of(k));
  }
  screen.prompt();
  return screen;
}

bool left_for_menu(const ScriptResult& run) {
  return run.logged("start_program gomenu") && run.end_reason() == "started";
}

TEST(ClipviewPages, NinePicturesMakeOnePageAndAKeyLeavesWithoutAnotherPause) {
  const auto run = run_clipview("snap Space", numbered_library("LIB", 9), "LIB");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(numbered_page("LIB", 9, 1).differences(run.dumps[0]), "");
  // No pause asks for another key; the screen is text again.
  EXPECT_TRUE(left_for_menu(run));
  EXPECT_EQ(run.last_dump().mode, 0);
}

TEST(ClipviewPages, TheTenthPictureStandsAloneAtTheFirstPlaceAndAnyKeyLeaves) {
  const auto run = run_clipview("snap Space snap Space", numbered_library("LIB", 10), "LIB");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_EQ(run.dumps.size(), 3u);
  EXPECT_EQ(numbered_page("LIB", 10, 1).differences(run.dumps[0]), "");
  EXPECT_EQ(numbered_page("LIB", 10, 2).differences(run.dumps[1]), "");
  EXPECT_TRUE(left_for_menu(run));
}

TEST(ClipviewPages, WhichPausesAKeyAnswers) {
  // A run that ends with "keys" was still asking for a key: it went on to
  // another pause.
  const struct {
    const char* what;
    int pictures;
    const char* keys;
    const char* end;
  } cases[] = {
      {"no pictures: the viewer leaves at once", 0, "", "started"},
      {"Esc at a page end leaves without the rest", 10, "Esc", "started"},
      {"another key at a page end goes on to the final pause", 10, "Space", "keys"},
      {"Esc at the final pause is an ordinary key", 10, "Space Esc", "started"},
      {"any key at the final pause leaves", 10, "Space char:65", "started"},
      {"a full last page has no final pause", 18, "Space Space", "started"},
      {"Esc at the second page end leaves", 27, "Space Esc", "started"},
      // An extended key is two characters: NUL answers one pause, its scan
      // code the next.
      {"an extended key answers two pauses", 27, "Right", "keys"},
      {"an extended key whose second character is Esc leaves at the second pause", 27, "ext:27", "started"},
      {"an extended key at the last page end answers the final pause too", 10, "Right", "started"},
  };
  for (const auto& c : cases) {
    const auto run = run_clipview(c.keys, numbered_library("LIB", c.pictures), "LIB");
    EXPECT_EQ(run.exit_status, 0) << c.what << ": " << run.stderr_text;
    EXPECT_EQ(run.end_reason(), c.end) << c.what;
    if (std::string(c.end) == "started") {
      EXPECT_TRUE(run.logged("start_program gomenu")) << c.what;
    }
  }
}

TEST(ClipviewPages, AnExtendedKeyShowsTheThirdPage) {
  const auto run = run_clipview("Right snap", numbered_library("LIB", 27), "LIB");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_GE(run.dumps.size(), 1u);
  EXPECT_EQ(numbered_page("LIB", 27, 3).differences(run.dumps[0]), "");
}

TEST(ClipviewPages, ALibraryThatIsNotThereCountsNoPicturesAndIsLeftEmpty) {
  const auto run = run_clipview("", {}, "NOWHERE");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_TRUE(left_for_menu(run));
  for (const char* name : {"NOWHERE.nam", "NOWHERE.dat"}) {
    const auto path = std::filesystem::path(run.folder) / name;
    EXPECT_TRUE(std::filesystem::exists(path)) << name;
    EXPECT_EQ(std::filesystem::exists(path) ? std::filesystem::file_size(path) : 1u, 0u) << name;
  }
}

TEST(ClipviewPages, ALibraryMadeEmptyIsToldOnceTheRunIsOver) {
  const auto made = run_clipview("", {}, "sampel");
  ASSERT_EQ(made.exit_status, 0) << made.stderr_text;
  EXPECT_EQ(made.stderr_text,
            "clipview: no library SAMPEL in this folder or on the disk, so an empty one was made: SAMPEL.nam, "
            "SAMPEL.dat\n");
  // A library that is there is opened without a word.
  const auto found = run_clipview("", numbered_library("MINE", 1), "mine");
  ASSERT_EQ(found.exit_status, 0) << found.stderr_text;
  EXPECT_EQ(found.stderr_text, "");
}

TEST(ClipviewPages, MinusHIsTheHelpUnlessALibraryHasThatName) {
  const auto help = run_clipview("", {}, std::vector<std::string>{"-h"});
  EXPECT_EQ(help.exit_status, 0) << help.stderr_text;
  EXPECT_TRUE(std::filesystem::is_empty(help.folder)) << "the help made files";
  EXPECT_TRUE(help.log.empty()) << "the help ran the program";

  const auto library = run_clipview("", numbered_library("-h", 1), std::vector<std::string>{"-h"});
  ASSERT_EQ(library.exit_status, 0) << library.stderr_text;
  ASSERT_FALSE(library.dumps.empty());
  EXPECT_EQ(library.last_dump().mode, 1);  // its page of pictures
  EXPECT_EQ(library.stderr_text, "");
}

TEST(ClipviewPages, TheWholeCommandLineIsTheBaseNameInCapitals) {
  const struct {
    std::vector<std::string> args;
    const char* library;  // the name file that the run leaves, empty
  } cases[] = {
      {{"lib"}, "LIB.nam"},
      {{"  spaced"}, "SPACED.nam"},
      {{"two", "words"}, "TWO WORDS.nam"},
      {{"--help", "me"}, "--HELP ME.nam"},  // only the word alone is an option
      {{"--Version"}, "--VERSION.nam"},
      {{}, ".nam"},
  };
  for (const auto& c : cases) {
    const auto run = run_clipview("", {}, c.args);
    EXPECT_EQ(run.exit_status, 0) << c.library << ": " << run.stderr_text;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(run.folder) / c.library)) << c.library;
  }
}

TEST(ClipviewPages, ANameTheFilesRefuseEndsTheRunWithItsCause) {
  const auto run = run_clipview("", {}, "no/such");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(run.logged("error cannot open NO/SUCH.nam: no such file")) << run.stderr_text;
}

TEST(ClipviewPages, AHeaderPastColumn22LosesItsEndToThePromptAndTheClearingBox) {
  // "LONGLIBRARYNAME  10 images" runs from column 5 to 30.
  const std::string base = "LONGLIBRARYNAME";
  const auto run = run_clipview("snap Space snap Space", numbered_library(base, 10), base);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_EQ(run.dumps.size(), 3u);
  EXPECT_EQ(numbered_page(base, 10, 1).differences(run.dumps[0]), "");
  // Columns 23 to 40 of row 1 are cleared for good; 5 to 22 stay.
  EXPECT_EQ(numbered_page(base, 10, 2).differences(run.dumps[1]), "");
}

TEST(ClipviewPages, LabelsAreTheFirstElevenBytesOfTheirRecordsAsTheyStand) {
  const std::string half_name = "HALF    ";  // 8 bytes: the name file ends inside record 4
  const std::vector<std::string> names{
      "DOG        XYZZY",                 // short: blanks, then bytes that are not shown
      std::string("cat\0\0\0\0\0\0\0\0ABCDE", 16),  // NULs show as blanks; no change of case
      name_of("\x03 \x9b\xe0 FLAGS OK!"),  // a heart, a cent sign, an alpha
  };
  const std::vector<std::string> pictures{picture_of(1), picture_of(2), picture_of(3)};
  Files files = library_files("ODD", names, pictures);
  // 3.5 records round to 4, the even neighbour: record 4 is half a name
  // and has no picture.
  files["ODD.nam"] += half_name;
  const auto run = run_clipview("snap Space", files, "ODD");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_GE(run.dumps.size(), 1u);
  ExpectedScreen screen;
  screen.banners_and_header("ODD", 4);
  for (int n = 1; n <= 3; ++n) screen.page_picture(n, names[static_cast<std::size_t>(n - 1)], pictures[static_cast<std::size_t>(n - 1)]);
  // Past the end of both files: zero bytes, a blank label and an empty picture.
  screen.page_picture(4, half_name + std::string(3, '\0'), std::string(572, '\0'));
  screen.prompt();
  EXPECT_EQ(screen.differences(run.dumps[0]), "");
  EXPECT_TRUE(left_for_menu(run));
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ClipviewPages, TheDisksLibraryShowsThreePagesFromAnotherFolderAndCreatesNothing) {
  const std::filesystem::path disk = ORRERY_SOURCE_DISK;
  const std::string names = read_file(disk / "SAMPLE.NAM");
  const std::string pictures = read_file(disk / "SAMPLE.DAT");
  ASSERT_EQ(names.size(), 27u * 16u);
  ASSERT_EQ(pictures.size(), 27u * 572u);

  orrery::testing::RunOptions options;
  options.args = {"sample"};  // the command line comes in capitals
  options.disk = disk.string();
  const auto run = orrery::testing::run_script(CLIPVIEW_PATH, "snap Space snap Space snap Space", options);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_EQ(run.dumps.size(), 4u);
  for (int page = 1; page <= 3; ++page) {
    ExpectedScreen screen;
    screen.banners_and_header("SAMPLE", 27);
    if (page > 1) screen.prompt();
    for (int n = 1; n <= 9; ++n) {
      const auto k = static_cast<std::size_t>(9 * (page - 1) + n - 1);
      screen.page_picture(n, names.substr(16 * k, 16), pictures.substr(572 * k, 572));
    }
    screen.prompt();
    EXPECT_EQ(screen.differences(run.dumps[static_cast<std::size_t>(page - 1)]), "") << "page " << page;
  }
  EXPECT_TRUE(left_for_menu(run));
  EXPECT_TRUE(std::filesystem::is_empty(run.folder)) << "the run's folder gained files";
}

}  // namespace
