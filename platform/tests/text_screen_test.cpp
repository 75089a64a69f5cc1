// The text screen's output rules, checked as golden screens on a 40-column
// screen.
#include <gtest/gtest.h>

#include "platform/tests/test_support.h"

namespace orrery {
namespace {

using testing::make_run;
using testing::screen_text;

// Drives a Runtime through its text calls and compares the resulting Frame and cursor position
// with exact expected values. Every test gets its Runtime from make_run, and the table-driven
// tests that check output make a new one per case, so no text, colour or cursor position carries
// over. Where a test sets the width it does so before printing what it will check, because a
// change of width blanks the screen. Rows are compared through screen_text, which trims trailing
// blanks, so tests that care about blanks or colours read single cells instead.
struct Cursor {
  int row;
  int col;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

// Lets a failed EXPECT_EQ print a position as "(2, 1)"; gtest finds it because it stands in the
// same namespace as Cursor.
std::ostream& operator<<(std::ostream& out, const Cursor& c) { return out << "(" << c.row << ", " << c.col << ")"; }

Cursor cursor(Runtime& rt) { return {rt.cursor_row(), rt.cursor_col()}; }

TEST(TextScreen, StartsBlankWhiteOnBlackWithTheCursorHome) {
  auto run = make_run();
  const Frame& f = run.rt().frame();
  EXPECT_EQ(f.width, 80);
  EXPECT_EQ(f.cell(25, 80), (Cell{' ', 0x07}));
  EXPECT_TRUE(f.cursor_visible);
  EXPECT_EQ(cursor(run.rt()), (Cursor{1, 1}));
}

// A run too long for the rest of its row moves down whole: from column 35 only 6 columns are left,
// so the 11 characters of "hello world" start row 2 and end with the cursor at column 12. Filling
// column 40 moves the cursor on at once, which is why "abcde" from column 36 ends at (2, 1).
TEST(TextScreen, PrintRules) {
  const std::string forty(40, '*');
  const struct {
    const char* name;
    Cursor start;
    std::string text;
    std::string rows_1_to_3;
    Cursor end;
  } cases[] = {
      {"fits the row", {1, 1}, "hello", "hello\n\n\n", {1, 6}},
      {"too long for the rest of the row starts the next", {1, 35}, "hello world", "\nhello world\n\n", {2, 12}},
      {"into the last column moves the cursor on", {1, 36}, "abcde", "                                   abcde\n\n\n",
       {2, 1}},
      {"longer than a row wraps at its end", {1, 1}, forty + "xy", forty + "\nxy\n\n", {2, 3}},
      {"13 starts a row", {1, 1}, "ab\rcd", "ab\ncd\n\n", {2, 3}},
      {"29 steps one column left", {1, 1}, "abc\x1dX", "abX\n\n\n", {1, 4}},
      {"29 at column 1 goes to the row above", {2, 1}, "\x1dZ", "                                       Z\n\n\n",
       {2, 1}},
      {"29 at the window's top does nothing", {1, 1}, "\x1dZ", "Z\n\n\n", {1, 2}},
      {"19 is a glyph like any other", {1, 1}, "\x13\x07", "\x13\x07\n\n\n", {1, 3}},
      // Each run between control characters is fitted on its own: the whole
      // text is longer than the rest of row 1, its first run is not.
      {"fitting is per run", {1, 2}, std::string(38, 'a') + "\rb", " " + std::string(38, 'a') + "\nb\n\n", {2, 2}},
  };
  for (const auto& c : cases) {
    auto run = make_run();
    run.rt().set_width(40);
    run.rt().locate(c.start.row, c.start.col);
    run.rt().print_text(c.text);
    EXPECT_EQ(screen_text(run.rt().frame(), 1, 3), c.rows_1_to_3) << c.name;
    EXPECT_EQ(cursor(run.rt()), c.end) << c.name;
  }
}

TEST(TextScreen, LineEndOnTheWindowsLastRowScrollsOnlyTheWindow) {
  auto run = make_run();
  Runtime& rt = run.rt();
  rt.set_width(40);
  for (int row = 1; row <= 5; ++row) {
    rt.locate(row, 1);
    rt.print_text("row " + std::to_string(row));
  }
  // Setting the window also moves the cursor to its top row: the loop left it on row 5, yet "a"
  // lands on row 2.
  rt.set_text_window(2, 4);
  // Printing overwrites only the cells it needs, so "c" turns "row 4" into "cow 4". The line ends
  // after "c" and "d" each scroll rows 2 to 4 up by one, which leaves "cow 4" on row 2, "d" on row
  // 3 and row 4 blank.
  for (const char* line : {"a", "b", "c", "d"}) rt.print_line(line);
  EXPECT_EQ(screen_text(rt.frame(), 1, 5), "row 1\ncow 4\nd\n\nrow 5\n");
  EXPECT_EQ(cursor(rt), (Cursor{4, 1}));
}

TEST(TextScreen, WholeScreenScrollsRows1To24AndRow25NeverScrolls) {
  auto run = make_run();
  Runtime& rt = run.rt();
  rt.set_width(40);
  rt.print_text("top");
  rt.locate(25, 1);
  rt.print_line("bottom");
  EXPECT_EQ(cursor(rt), (Cursor{25, 1}));
  rt.locate(25, 40);
  rt.print_text("!");  // the last column of row 25: back to its start, no scroll
  EXPECT_EQ(cursor(rt), (Cursor{25, 1}));
  EXPECT_EQ(screen_text(rt.frame(), 1, 1), "top\n");

  // A line end on row 24 does scroll: "last" moves up to row 23, "top" leaves row 1, and row 25
  // keeps its text.
  rt.locate(24, 1);
  rt.print_line("last");
  EXPECT_EQ(screen_text(rt.frame(), 23, 25), "last\n\nbottom                                 !\n");
  EXPECT_EQ(screen_text(rt.frame(), 1, 1), "\n");
  EXPECT_EQ(cursor(rt), (Cursor{24, 1}));
}

// Moving forward writes blanks and can run into the next row: a skip of 5 from column 38 covers
// columns 38 to 40, then 1 and 2 of row 2, and ends at (2, 3). A tab_to of 45 on 40 columns means
// column 5.
TEST(TextScreen, TabToAndSkip) {
  const struct {
    const char* name;
    int start_col;
    bool tab;  // else skip
    int n;
    Cursor end;
  } cases[] = {
      {"tab_to ahead", 3, true, 10, {1, 10}},
      {"tab_to at its column stays", 10, true, 10, {1, 10}},
      {"tab_to past its column: that column of the next row", 12, true, 5, {2, 5}},
      {"tab_to above the width wraps the column", 1, true, 45, {1, 5}},
      {"tab_to below 1 is column 1", 4, true, 0, {2, 1}},
      {"skip", 3, false, 4, {1, 7}},
      {"skip past the row end runs on", 38, false, 5, {2, 3}},
      {"skip of a negative count", 3, false, -2, {1, 3}},
  };
  for (const auto& c : cases) {
    auto run = make_run();
    Runtime& rt = run.rt();
    rt.set_width(40);
    // Black on white gives attribute 0x70, which tells a written blank from an untouched cell at
    // 0x07.
    rt.set_color(0, 7);
    rt.locate(1, c.start_col);
    if (c.tab) {
      rt.tab_to(c.n);
    } else {
      rt.skip(c.n);
    }
    EXPECT_EQ(cursor(rt), c.end) << c.name;
    // The blanks are written in the colours in force.
    const bool wrote = c.end.row > 1 ? c.end.col > 1 : c.end.col > c.start_col;
    // The cell left of the final cursor is the last blank written. A case that ends at (2, 1) has
    // no such cell on its row, and asking for column 0 would make Frame::cell throw.
    if (wrote) {
      EXPECT_EQ(rt.frame().cell(c.end.row, c.end.col - 1).attr, 0x70) << c.name;
    }
  }
}

TEST(TextScreen, ClearScreenFillsTheWindowInTheColoursInForce) {
  auto run = make_run();
  Runtime& rt = run.rt();
  rt.set_width(40);
  for (int row = 1; row <= 25; ++row) {
    rt.locate(row, 1);
    rt.print_text("x");
  }
  rt.set_text_window(2, 3);
  rt.set_color(15, 1);
  rt.clear_screen();
  // Rows 1 and 4 border the window and keep their "x", so a clear one row too far either way would
  // show.
  EXPECT_EQ(screen_text(rt.frame(), 1, 4), "x\n\n\nx\n");
  EXPECT_EQ(rt.frame().cell(3, 40).attr, 0x1F);
  EXPECT_EQ(rt.frame().cell(1, 2).attr, 0x07);
  EXPECT_EQ(cursor(rt), (Cursor{2, 1}));

  rt.reset_text_window();
  rt.clear_screen();  // the whole screen, row 25 included
  EXPECT_EQ(rt.screen_char(25, 1), ' ');
  EXPECT_EQ(rt.frame().cell(25, 1).attr, 0x1F);
  EXPECT_EQ(cursor(rt), (Cursor{1, 1}));
}

// The attribute is the background times 16 plus the low four bits of the foreground, and a
// foreground of 16 or more sets the blink bit: 30 on 1 is 0x80 + 0x10 + 0x0E = 0x9E.
TEST(TextScreen, ColoursMakeTheAttributeByte) {
  const struct {
    int fg;
    int bg;
    int attr;
  } cases[] = {{7, 0, 0x07}, {0, 7, 0x70}, {14, 1, 0x1E}, {30, 1, 0x9E}, {16, 0, 0x80}};
  for (const auto& c : cases) {
    auto run = make_run();
    run.rt().set_color(c.fg, c.bg);
    run.rt().print_text("A");
    EXPECT_EQ(run.rt().frame().cell(1, 1).attr, c.attr) << c.fg << " on " << c.bg;
  }
}

TEST(TextScreen, BadArgumentsAreFailuresThatNameTheCall) {
  auto run = make_run();
  Runtime& rt = run.rt();
  // Column 41 is out of range only at this width; at 80 columns the locate and screen_char cases
  // would be valid.
  rt.set_width(40);
  const struct {
    const char* call;
    std::function<void()> action;
  } cases[] = {
      {"locate", [&] { rt.locate(26); }},
      {"locate", [&] { rt.locate(1, 41); }},
      {"set_color", [&] { rt.set_color(32); }},
      {"set_color", [&] { rt.set_color(1, 8); }},
      {"set_width", [&] { rt.set_width(60); }},
      {"set_text_window", [&] { rt.set_text_window(5, 4); }},
      {"screen_char", [&] { (void)rt.screen_char(1, 41); }},
  };
  for (const auto& c : cases) {
    try {
      c.action();
      ADD_FAILURE() << "no failure from " << c.call;
    } catch (const Failure& failure) {
      // rfind from position 0 returns 0 only when the message starts with this prefix, so the
      // details after the call's name may vary.
      EXPECT_EQ(std::string(failure.what()).rfind(std::string("illegal function call: ") + c.call, 0), 0u)
          << failure.what();
    }
  }
}

// A number is followed by a blank, and one that is not negative has a blank where the minus would
// be, hence " 20 " and then "-1.5 ".
TEST(TextScreen, PrintNumberAndSetWidth) {
  auto run = make_run();
  Runtime& rt = run.rt();
  rt.print_number(20);
  rt.print_number(-1.5f);
  rt.print_text("|");
  EXPECT_EQ(screen_text(rt.frame(), 1, 1), " 20 -1.5 |\n");
  const std::uint64_t before = rt.frame().generation;
  rt.set_width(40);
  // A back end may skip a frame whose generation it has already shown, so a change of width has to
  // raise the count.
  EXPECT_GT(rt.frame().generation, before);
  EXPECT_EQ(rt.frame().width, 40);
  EXPECT_EQ(screen_text(rt.frame(), 1, 1), "\n");
}

}  // namespace
}  // namespace orrery
