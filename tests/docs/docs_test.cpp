// The documents as they stand in the source tree: the manual pages, which a
// reader may open with man -l, hold nothing left for the build to fill in and
// name each related page once under SEE ALSO; the README shows each program;
// both describe every setting of the settings table, and no other, as
// --help does in lines that fit a terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "disk_program_names.h"
#include "platform/base/settings.h"
#include "tests/support/command_run.h"

namespace {

namespace fs = std::filesystem;
using orrery::testing::file_text;

std::set<std::string> table_names() {
  std::set<std::string> names;
  for (const orrery::SettingEntry& entry : orrery::setting_table) names.insert(entry.name);
  return names;
}

// The ORRERY_ names in the lines of text that match line_pattern.
std::set<std::string> names_in(const std::string& text, const std::regex& line_pattern) {
  std::set<std::string> names;
  std::istringstream lines(text);
  const std::regex name("ORRERY_[A-Z_]+");
  for (std::string line; std::getline(lines, line);) {
    if (!std::regex_search(line, line_pattern)) continue;
    for (std::sregex_iterator it(line.begin(), line.end(), name), end; it != end; ++it) names.insert(it->str());
  }
  return names;
}

std::vector<fs::path> source_pages() {
  std::vector<fs::path> pages;
  for (const auto& entry : fs::directory_iterator(fs::path(ORRERY_SOURCE_TREE) / "doc/man")) {
    if (entry.path().extension() == ".1") pages.push_back(entry.path());
  }
  return pages;
}

TEST(Settings, HelpFitsEightyColumnsAndNamesEverySetting) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  orrery::print_settings_help(out);
  std::rewind(out);
  std::string help;
  for (int ch; (ch = std::fgetc(out)) != EOF;) help += static_cast<char>(ch);
  std::fclose(out);
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_EQ(names_in(help, std::regex("^  ORRERY_")), table_names());
  EXPECT_NE(help.find("lpt1.txt by default"), std::string::npos) << help;
}

TEST(Settings, TheReadmeDescribesEachSettingInItsTable) {
  const std::string readme = file_text(fs::path(ORRERY_SOURCE_TREE) / "README.md");
  EXPECT_EQ(names_in(readme, std::regex("^\\| `ORRERY_")), table_names());
}

TEST(Settings, TheManualPageDescribesEachSetting) {
  // orrery(1) gives each setting a tagged paragraph: .TP, then its name.
  const std::string page = file_text(fs::path(ORRERY_SOURCE_TREE) / "doc/man/orrery.1");
  EXPECT_EQ(names_in(page, std::regex("^\\.BR? ORRERY_")), table_names());
}

// The words of a choice as a text writes them: "wav:" as "wav:PATH".
std::string written_word(const std::string& word) { return word.ends_with(':') ? word + "PATH" : word; }

// The first argument of each bold macro (.B, .BR, .BI) of the tagged
// paragraph that begins with .B name, up to the next paragraph or section.
std::set<std::string> bold_words_of_paragraph(const std::string& page, const std::string& name) {
  std::set<std::string> words;
  std::istringstream lines(page);
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == ".B " + name) {
      inside = true;
      continue;
    }
    if (!inside) continue;
    if (line.rfind(".TP", 0) == 0 || line.rfind(".SH", 0) == 0) break;
    std::smatch match;
    if (std::regex_search(line, match, std::regex("^\\.B[RI]? (\\S+)"))) {
      words.insert(written_word(match[1]));  // .BI wav: path
    }
  }
  return words;
}

// Every word that a choice takes (--help has them from the table) is named
// where the setting is described: in the README's row and in orrery(1)'s
// paragraph.
TEST(Settings, EveryWordOfAChoiceIsDocumented) {
  const std::string readme = file_text(fs::path(ORRERY_SOURCE_TREE) / "README.md");
  const std::string page = file_text(fs::path(ORRERY_SOURCE_TREE) / "doc/man/orrery.1");
  std::size_t choices = 0;
  for (const orrery::SettingEntry& entry : orrery::setting_table) {
    if (entry.form != orrery::SettingForm::choice) continue;
    ++choices;
    const std::string name = entry.name;
    const std::size_t row_start = readme.find("| `" + name + "` |");
    ASSERT_NE(row_start, std::string::npos) << name;
    const std::string row = readme.substr(row_start, readme.find('\n', row_start) - row_start);
    const std::set<std::string> page_words = bold_words_of_paragraph(page, name);
    ASSERT_FALSE(entry.words.empty()) << name;
    for (const char* word : entry.words) {
      const std::string written = written_word(word);
      EXPECT_NE(row.find("`" + written + "`"), std::string::npos) << name << "'s README row does not name " << written;
      EXPECT_EQ(page_words.count(written), 1u) << name << "'s paragraph in orrery(1) does not name " << written;
    }
  }
  EXPECT_GE(choices, 5u);
}

TEST(ManualPages, TheSourcePagesHoldNothingForTheBuildToFillIn) {
  const std::vector<fs::path> pages = source_pages();
  ASSERT_GE(pages.size(), 7u);
  for (const fs::path& page : pages) {
    const std::string text = file_text(page);
    EXPECT_EQ(text.find('@'), std::string::npos) << page.filename();
    EXPECT_EQ(text.rfind(".TH ", 0), 0u) << page.filename();
  }
}

TEST(ManualPages, SeeAlsoNamesEachPageOnce) {
  for (const fs::path& page : source_pages()) {
    const std::string text = file_text(page);
    const std::size_t start = text.find("\n.SH SEE ALSO\n");
    ASSERT_NE(start, std::string::npos) << page.filename();
    std::istringstream lines(text.substr(start + 1));
    std::string line;
    std::getline(lines, line);  // the heading
    std::set<std::string> named;
    while (std::getline(lines, line) && line.rfind(".SH", 0) != 0) {
      if (line.rfind(".BR ", 0) != 0) continue;
      const std::string name = line.substr(4, line.find(' ', 4) - 4);
      EXPECT_TRUE(named.insert(name).second) << page.filename() << " names " << name << " twice";
    }
    EXPECT_FALSE(named.empty()) << page.filename();
  }
}

TEST(Readme, ShowsAScreenshotOfEachProgram) {
  const std::string readme = file_text(fs::path(ORRERY_SOURCE_TREE) / "README.md");
  for (const std::string_view program : orrery::disk_program_names) {
    const std::string link = "](doc/screenshots/" + std::string(program) + ".png)";
    EXPECT_NE(readme.find(link), std::string::npos) << program;
    const fs::path picture = fs::path(ORRERY_SOURCE_TREE) / "doc/screenshots" / (std::string(program) + ".png");
    // A PNG of the adapter's 640 x 400: the signature, then the header's size.
    const std::string png = file_text(picture);
    ASSERT_GE(png.size(), 24u) << picture;
    EXPECT_EQ(png.substr(1, 3), "PNG") << picture;
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\x90", 8)) << picture;
  }
}

}  // namespace
