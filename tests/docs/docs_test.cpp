// The manual pages as they stand in the source tree, which a reader may open
// with man -l: nothing left for the build to fill in, and each related page
// named once under SEE ALSO.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> source_pages() {
  std::vector<fs::path> pages;
  for (const auto& entry : fs::directory_iterator(fs::path(ORRERY_SOURCE_TREE) / "doc/man")) {
    if (entry.path().extension() == ".1") pages.push_back(entry.path());
  }
  return pages;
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

}  // namespace
