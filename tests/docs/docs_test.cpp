// The documents as they stand in the source tree: the manual pages, which a
// reader may open with man -l, hold nothing left for the build to fill in and
// name each related page once under SEE ALSO; the README shows each program.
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

TEST(Readme, ShowsAScreenshotOfEachProgram) {
  const std::string readme = file_text(fs::path(ORRERY_SOURCE_TREE) / "README.md");
  for (const char* program : {"gomenu", "balancer", "matcher", "carols", "clipview"}) {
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
