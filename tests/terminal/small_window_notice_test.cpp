// The small-window notice wrapped to narrow windows.
#include "platform/backends/terminal/small_window_notice.h"

#include <gtest/gtest.h>

namespace orrery {
namespace {

// Ends each line with a bar instead of putting bars between lines, so an empty line shows up as
// "||" and no lines at all give "".
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "|";
  return text;
}

TEST(SmallWindowNotice, WrapsAtBlanksWithoutSplittingTheSize) {
  struct Case {
    int columns;
    int rows;
    std::string expected;
  };
  // The first sentence is exactly 40 characters long: it fits whole at 40 columns, while at 39 the
  // size moves down as one piece. With 2 rows, the lines beyond the second are dropped.
  const Case cases[] = {
      {79, 25, "Please make this window at least 80 x 25||Ctrl-C quits.|"},
      {40, 24, "Please make this window at least 80 x 25||Ctrl-C quits.|"},
      {39, 24, "Please make this window at least|80 x 25||Ctrl-C quits.|"},
      {20, 10, "Please make this|window at least|80 x 25||Ctrl-C quits.|"},
      {20, 4, "Please make this|window at least|80 x 25|Ctrl-C quits.|"},  // no room for the gap
      {20, 2, "Please make this|window at least|"},
      {12, 10, "Please make|this window|at least|80 x 25||Ctrl-C|quits.|"},
      {5, 20, "Pleas|make|this|windo|at|least|80 x||Ctrl-|quits|"},  // below 20 columns words are cut
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = notice_lines(c.columns, c.rows);
    EXPECT_EQ(joined(lines), c.expected) << c.columns << " x " << c.rows;
    // The size in bytes can stand for the width in columns because the notice is plain ASCII.
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(c.columns)) << c.columns << " x " << c.rows << ": " << line;
    }
  }
}

}  // namespace
}  // namespace orrery
