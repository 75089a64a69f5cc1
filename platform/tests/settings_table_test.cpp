// The settings table against what a reader is told: --help fits a terminal,
// and every setting is described in the README and in orrery(1), which
// describe no setting that the table lacks.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/settings.h"

namespace orrery {
namespace {

std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> table_names() {
  std::set<std::string> names;
  for (const SettingEntry& entry : setting_table) names.insert(entry.name);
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

TEST(SettingsTable, HelpFitsEightyColumnsAndNamesEverySetting) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  print_settings_help(out);
  std::rewind(out);
  std::string help;
  for (int ch; (ch = std::fgetc(out)) != EOF;) help += static_cast<char>(ch);
  std::fclose(out);
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_EQ(names_in(help, std::regex("^  ORRERY_")), table_names());
  EXPECT_NE(help.find("lpt1.txt by default"), std::string::npos) << help;
}

TEST(SettingsTable, TheReadmeDescribesEachSettingInItsTable) {
  const std::string readme = file_text(ORRERY_SOURCE_TREE "/README.md");
  EXPECT_EQ(names_in(readme, std::regex("^\\| `ORRERY_")), table_names());
}

TEST(SettingsTable, TheManualPageDescribesEachSetting) {
  // orrery(1) gives each setting a tagged paragraph: .TP, then its name.
  const std::string page = file_text(ORRERY_SOURCE_TREE "/doc/man/orrery.1");
  EXPECT_EQ(names_in(page, std::regex("^\\.BR? ORRERY_")), table_names());
}

TEST(SettingsTable, DefaultsAreTheTablesOwn) {
  const Settings settings;
  EXPECT_EQ(settings.printer, "lpt1.txt");
  EXPECT_EQ(settings.printer_timeout_ms, 10'000);
  EXPECT_EQ(settings.volume, 50);
  EXPECT_EQ(settings.display, "auto");
}

}  // namespace
}  // namespace orrery
