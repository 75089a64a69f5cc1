// The disk's quiz collection: every quiz the catalogue lists loads, has 10
// to 20 items, fits the screens' fields and is stored in the DOS format.
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "matcher/tests/reader_fixture.h"

namespace {

const std::filesystem::path disk_folder = ORRERY_SOURCE_DISK;

class CollectionTest : public matcher_test::ReaderTest {
 protected:
  // The real disk folder is where the run-time finds the files, as a
  // reader's copy of the disk would have them.
  void SetUp() override { start(disk_folder); }
};

std::string bytes_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Line ends are CR LF only, the file ends with one, and every other byte is
// a printable character of code page 437.
void expect_dos_text(const std::filesystem::path& path) {
  const std::string bytes = bytes_of(path);
  ASSERT_FALSE(bytes.empty()) << path;
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << path;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r') {
      EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << path << " byte " << i;
    } else if (c == '\n') {
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << path << " byte " << i;
    } else {
      EXPECT_TRUE(c >= 32 && c != 127) << path << " byte " << i << " is " << int{c};
    }
  }
}

std::filesystem::path disk_file(const std::string& name) {
  for (const auto& entry : std::filesystem::directory_iterator(disk_folder)) {
    std::string found = entry.path().filename().string();
    std::string wanted = name;
    for (auto& c : found) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (auto& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (found == wanted) return entry.path();
  }
  return disk_folder / name;
}

TEST_F(CollectionTest, EveryQuizLoadsAndFitsTheScreens) {
  expect_dos_text(disk_file("UTILITY.DAT"));
  program().load_catalogue();
  const auto& s = state();
  const int quizzes = orrery::round_int(s.quiz_count);
  EXPECT_GE(quizzes, 8);

  std::set<std::string> names;
  for (int i = 1; i <= quizzes; ++i) {
    const std::string name = s.quiz_names[i];
    const std::string file = s.quiz_files[i];
    SCOPED_TRACE(name + " in " + file);
    EXPECT_LE(name.size(), 31u);
    EXPECT_TRUE(names.insert(name).second) << "listed twice";
    expect_dos_text(disk_file(file));

    ASSERT_EQ(load_quiz(file), "");
    EXPECT_LE(s.item_heading.size(), 20u);
    EXPECT_LE(s.answer_heading.size(), 20u);
    const int n = orrery::round_int(s.item_count);
    EXPECT_GE(n, 10);
    EXPECT_LE(n, 20);
    std::set<std::string> items;
    for (int k = 1; k <= n; ++k) {
      EXPECT_FALSE(s.items[k].empty()) << "item " << k;
      EXPECT_FALSE(s.answers[k].empty()) << "answer " << k;
      EXPECT_LE(s.items[k].size(), 20u) << s.items[k];
      EXPECT_LE(s.answers[k].size(), 19u) << s.answers[k];
      EXPECT_NE(s.answers[k].back(), ' ') << "a trailing blank would make a different answer: " << s.answers[k];
      EXPECT_TRUE(items.insert(s.items[k]).second) << "item twice: " << s.items[k];
    }
  }
}

}  // namespace
