// Numbered files: reading lines, items and records, writing with columns,
// names matched without regard to case, the disk folder, and the screen
// device.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/tests/test_support.h"

namespace orrery {
namespace {

using testing::failure_of;
using testing::file1;
using testing::make_run;
using testing::TempFolder;

// A run whose disk folder is disk.
testing::TestRun make_run_on_disk(const std::filesystem::path& disk) {
  // Everything but the disk folder keeps its default, so a test names its own disk instead of
  // taking one from settings_from_environment.
  Settings settings;
  settings.disk = disk.string();
  return make_run(settings);
}

// The lines are read in turn and then one read more is tried. That last read proves that a final
// line end opens no further empty line, while the "two" of the LF case counts as a line though
// nothing ends it.
TEST(Files, ReadLineAcceptsEveryLineEndAndStopsAtCtrlZ) {
  const struct {
    const char* name;
    // In the Ctrl-Z case the escape \x1a stops before the i of "ignored", which is no hex digit. A
    // text beginning with a to f there would be swallowed into the escape and change the byte.
    std::string contents;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"LF alone", "one\ntwo", {"one", "two"}},
      {"CR alone", "one\rtwo\r", {"one", "two"}},
      {"empty lines", "a\r\n\r\nb\n\nc", {"a", "", "b", "", "c"}},
      {"Ctrl-Z ends the file", "a, \"b\"\r\n\x1aignored\r\n", {"a, \"b\""}},
  };
  // Each case has a folder and a run of its own, so neither TEXT.DAT nor the open file 1 is
  // carried into the next. The run is declared after the folder and is therefore destroyed before
  // it.
  for (const auto& c : cases) {
    TempFolder folder(TempFolder::Use::work_in);
    folder.write("TEXT.DAT", c.contents);
    auto run = make_run();
    run.rt().open_file("TEXT.DAT", FileMode::input, file1);
    for (const std::string& line : c.lines) EXPECT_EQ(run.rt().read_line(file1), line) << c.name;
    EXPECT_EQ(failure_of([&] { run.rt().read_line(file1); }), "TEXT.DAT: read past the end of the file") << c.name;
  }
}

// An item takes its separator with it, whether a comma or a line end. So "x,,y" gives an empty
// middle item, but the line end after y gives no fourth one.
TEST(Files, ReadItemSplitsAtCommasAndLineEndsAndQuotesProtectCommas) {
  const struct {
    const char* name;
    std::string contents;
    std::vector<std::string> items;
  } cases[] = {
      {"quoted comma", "\"Smith, John\", 42\r\n", {"Smith, John", "42"}},
      {"blanks trimmed", "  a , b\r\nc", {"a", "b", "c"}},
      {"empty item", "x,,y\r\n", {"x", "", "y"}},
      {"text after the closing quote is dropped", "\"q\" junk, z\r\n", {"q", "z"}},
      {"a missing closing quote ends at the line end", "\"open\r\nnext\r\n", {"open", "next"}},
      {"an empty line is an empty item", "a\r\n\r\nb\r\n", {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    TempFolder folder(TempFolder::Use::work_in);
    folder.write("ITEMS.DAT", c.contents);
    auto run = make_run();
    run.rt().open_file("ITEMS.DAT", FileMode::input, file1);
    for (const std::string& item : c.items) EXPECT_EQ(run.rt().read_item(file1), item) << c.name;
    // failure_of gives "(no failure)" when the action throws nothing, so this asks for some
    // failure at the end of the items without fixing its words.
    EXPECT_NE(failure_of([&] { run.rt().read_item(file1); }), "(no failure)") << c.name;
  }
}

TEST(Files, NumberItemsAndTheCatalogueShape) {
  TempFolder folder(TempFolder::Use::work_in);
  // The shape is two heading lines, a count, then pairs of title and file name, and a closing 0.
  // One pair shares a line and the other takes two, and read_item must give the same sequence for
  // both.
  folder.write("UTILITY.DAT",
               "Quizzes\r\n-------\r\n  2\r\n\"Capitals, Europe\",EUROCAPS.QZ\r\nPeaks\r\nPEAKS.QZ\r\n\r\n 0\r\n");
  auto run = make_run();
  Runtime& rt = run.rt();
  rt.open_file("UTILITY.DAT", FileMode::input, file1);
  EXPECT_EQ(rt.read_line(file1), "Quizzes");
  EXPECT_EQ(rt.read_line(file1), "-------");
  // The number takes its line end with it. Were the line end left behind, the next read_item would
  // give an empty item in place of "Capitals, Europe".
  EXPECT_EQ(rt.read_number_item(file1), 2.0f);
  EXPECT_EQ(rt.read_item(file1), "Capitals, Europe");
  EXPECT_EQ(rt.read_item(file1), "EUROCAPS.QZ");
  EXPECT_EQ(rt.read_item(file1), "Peaks");
  EXPECT_EQ(rt.read_item(file1), "PEAKS.QZ");
  // Here the two readers differ: read_item gives an empty line as an empty item, while
  // read_number_item passes over it to the next number.
  EXPECT_EQ(rt.read_number_item(file1), 0.0f);  // after an empty line
  EXPECT_EQ(failure_of([&] { rt.read_number_item(file1); }), "UTILITY.DAT: read past the end of the file");

  // A blank parts two numbers as a comma does, so "3 4,-5.5" holds three. &HFFFF is read as a
  // signed 16-bit value: 65535 - 65536 = -1.
  folder.write("NUMBERS.DAT", "3 4,-5.5\r\n\r\n&HFFFF\r\n");
  // File 1 is still open on UTILITY.DAT after the failed read, so this file needs another number.
  rt.open_file("NUMBERS.DAT", FileMode::input, File{2});
  for (const float expected : {3.0f, 4.0f, -5.5f, -1.0f}) EXPECT_EQ(rt.read_number_item(File{2}), expected);
}

// The folder holds Mixed.txt beside MIXED.TXT, so the test needs a file system that tells case
// apart; elsewhere the second write would replace the first file's contents.
TEST(Files, NamesMatchWithoutCaseAndInputFallsBackToTheDiskFolder) {
  TempFolder folder(TempFolder::Use::work_in);
  folder.write("utility.dat", "here\r\n");
  folder.write("disk/QUIZ.QZ", "on disk\r\n");
  folder.write("disk/utility.dat", "not this one\r\n");
  folder.write("Mixed.txt", "exact\r\n");
  folder.write("MIXED.TXT", "upper\r\n");
  const std::string disk = (folder.path() / "disk").string();
  auto run = make_run_on_disk(disk);
  Runtime& rt = run.rt();
  const struct {
    const char* name;
    const char* first_line;
  } cases[] = {
      {"UTILITY.DAT", "here"},  {"quiz.qz", "on disk"}, {"QUIZ.QZ", "on disk"},
      {"Mixed.txt", "exact"},   {"mixed.txt", "upper"},  // several: the first in sorted order
      {"disk/Quiz.Qz", "on disk"},
  };
  // The file is closed in each round because opening a number that is in use fails.
  for (const auto& c : cases) {
    rt.open_file(c.name, FileMode::input, file1);
    EXPECT_EQ(rt.read_line(file1), c.first_line) << c.name;
    rt.close_file(file1);
  }
  EXPECT_EQ(failure_of([&] { rt.open_file("MISSING.DAT", FileMode::input, file1); }),
            "cannot open MISSING.DAT: not in the current folder nor in the disk folder " + disk +
                "; ORRERY_DISK names another");
  // The disk folder serves only names without a folder of their own.
  EXPECT_EQ(failure_of([&] { rt.open_file("sub/QUIZ.QZ", FileMode::input, file1); }),
            "cannot open sub/QUIZ.QZ: no such file");

  // Output goes to the file that matches, else to the name as given.
  rt.open_file("UTILITY.DAT", FileMode::append, file1);
  rt.write_line(file1, "more");
  rt.close_file(file1);
  // The appended line is in the file with the small-letter name, so append found it by the same
  // matching as input does. write_line ended the line with CR LF.
  EXPECT_EQ(folder.read("utility.dat"), "here\r\nmore\r\n");
  rt.open_file("New.Out", FileMode::output, file1);
  rt.close_file(file1);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "New.Out"));
}

// A folder of the path is matched as the file is: a library made as
// pics/pets.nam is found by the name a program makes of PICS/PETS.
TEST(Files, EveryFolderOfAPathIsMatchedWithoutCase) {
  TempFolder folder(TempFolder::Use::work_in);
  folder.write("pics/pets.nam", "names\r\n");
  folder.write("pics/Deep/Note.txt", "deep\r\n");
  // No folder named disk is made here, so whatever is found below must come from the current
  // folder or the absolute path.
  auto run = make_run_on_disk(folder.path() / "disk");
  Runtime& rt = run.rt();
  // The temporary folder's own part is spelled exactly; the last three parts differ in case from
  // pics/Deep/Note.txt, so two folders and the file must each be matched.
  const std::string absolute = (folder.path() / "PICS" / "deep" / "NOTE.TXT").string();
  for (const std::string& name : {std::string("PICS/PETS.nam"), std::string("./Pics/pets.NAM"),
                                  std::string("PICS/DEEP/note.txt"), absolute}) {
    rt.open_file(name, FileMode::input, file1);
    EXPECT_NE(rt.read_line(file1), "") << name;
    rt.close_file(file1);
  }
  rt.open_file("PICS/PETS.NAM", FileMode::random, file1, 16);
  // The length is in bytes, not in records of 16: "names" and its CR LF make 5 + 2 = 7.
  EXPECT_EQ(rt.file_length(file1), 7);
  rt.close_file(file1);
  // A new file goes into the folder that matches, under the name as given.
  rt.open_file("PICS/DEEP/New.Out", FileMode::output, file1);
  rt.close_file(file1);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "pics" / "Deep" / "New.Out"));
  rt.open_file("PICS/NEW.NAM", FileMode::random, file1, 16);
  rt.close_file(file1);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "pics" / "NEW.NAM"));
  // Matching does not make folders: where PICS is found but NONE is not, the open fails as for a
  // missing file.
  EXPECT_EQ(failure_of([&] { rt.open_file("PICS/NONE/NOTE.TXT", FileMode::input, file1); }),
            "cannot open PICS/NONE/NOTE.TXT: no such file");
}

TEST(Files, OutputKeepsItsOwnColumnForTabAndSkip) {
  TempFolder folder(TempFolder::Use::work_in);
  auto run = make_run();
  Runtime& rt = run.rt();
  rt.open_file("REPORT.TXT", FileMode::output, file1);
  rt.write_text(file1, "Deposits");
  // "Deposits" fills columns 1 to 8, so the next is 9 and three blanks bring the "$" to column 12.
  // Columns count from 1, and skip then adds its two blanks from wherever the text stands.
  rt.tab_to(file1, 12);
  rt.write_text(file1, "$");
  rt.skip(file1, 2);
  rt.write_line(file1, "5.00");
  rt.write_text(file1, "a long label");
  // The label's 12 characters leave the next column at 13. As 5 lies behind it, the line is ended
  // and four blanks put the x in column 5 of the new line.
  rt.tab_to(file1, 5);  // past its column: the next line
  rt.write_line(file1, "x");
  // The lines are 18, 12 and 5 characters, each with CR LF: 20 + 14 + 7 = 41. It is asked while
  // the file is open, so text written but not yet closed must be counted.
  EXPECT_EQ(rt.file_length(file1), 41);
  rt.close_file(file1);
  EXPECT_EQ(folder.read("REPORT.TXT"), "Deposits   $  5.00\r\na long label\r\n    x\r\n");
  // Output empties an existing file.
  rt.open_file("report.txt", FileMode::output, file1);
  rt.close_file(file1);
  EXPECT_EQ(folder.read("REPORT.TXT"), "");
}

// The same calls go to two runs, straight to the screen in one and through a file opened on SCRN:
// in the other. The expected result is the direct run's own screen, so no layout is written down
// here.
TEST(Files, TheScreenDeviceWritesExactlyAsDirectOutput) {
  auto direct = make_run();
  auto device = make_run();
  // At this width the steps reach the right edge: 13 characters of text and 20 skipped make 33,
  // and the 8 of "Summary:" would end at column 41, one beyond 40.
  direct.rt().set_width(40);
  device.rt().set_width(40);
  direct.rt().print_text(" Ledgerwise: ");
  direct.rt().skip(20);
  direct.rt().print_line("Summary:");
  direct.rt().tab_to(19);
  direct.rt().print_text("$");
  direct.rt().tab_to(5);
  direct.rt().print_line("12.50");

  Runtime& rt = device.rt();
  rt.open_file("SCRN:", FileMode::output, file1);
  rt.write_text(file1, " Ledgerwise: ");
  rt.skip(file1, 20);
  rt.write_line(file1, "Summary:");
  rt.tab_to(file1, 19);
  rt.write_text(file1, "$");
  rt.tab_to(file1, 5);
  rt.write_line(file1, "12.50");
  rt.close_file(file1);
  EXPECT_EQ(testing::screen_text(rt.frame(), 1, 4), testing::screen_text(direct.rt().frame(), 1, 4));
  EXPECT_EQ(rt.cursor_row(), direct.rt().cursor_row());
  // This compares the frames' whole cells, where the check above covers the text of rows 1 to 4
  // and gives a readable difference when it fails.
  EXPECT_EQ(rt.frame().cells, direct.rt().frame().cells);
}

TEST(Files, RecordsAreReadInStepAndPastTheEndAreZeros) {
  TempFolder folder(TempFolder::Use::work_in);
  // Fourteen bytes in records of 4 make three whole records and a half one. The fourth read gives
  // "DD" filled up with two zero bytes, and the fifth gives four zeros rather than a failure.
  folder.write("LIB.NAM", std::string("AAAABBBBCCCCDD"));
  auto run = make_run();
  Runtime& rt = run.rt();
  rt.open_file("lib.nam", FileMode::random, file1, 4);
  // The widths add up to the record's 4 bytes, and fields are then numbered from 1: field 1 is the
  // first byte, field 2 the other three.
  rt.define_fields(file1, {1, 3});
  EXPECT_EQ(rt.file_length(file1), 14);
  const struct {
    std::string first;
    // The expected text must hold zero bytes, so the short record's field is built with its
    // length, 3. Converted as a plain literal, "D\0\0" would end at the first zero and be just
    // "D".
    std::string second;
  } expected[] = {{"A", "AAA"}, {"B", "BBB"}, {"C", "CCC"}, {"D", std::string("D\0\0", 3)},
                  {std::string(1, '\0'), std::string(3, '\0')}};
  for (const auto& e : expected) {
    rt.get_record(file1);
    EXPECT_EQ(rt.field(file1, 1), e.first);
    EXPECT_EQ(rt.field(file1, 2), e.second);
  }
  // Two fields were defined, so the third is a failure and not an empty string.
  EXPECT_NE(failure_of([&] { (void)rt.field(file1, 3); }), "(no failure)");

  // Random mode creates a missing file, empty.
  rt.open_file("EMPTY.DAT", FileMode::random, File{2}, 572);
  EXPECT_EQ(rt.file_length(File{2}), 0);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "EMPTY.DAT"));
}

TEST(Files, TheDiskFolderIsOnlyReadAndWhatIsWrittenGoesToTheCurrentFolder) {
  TempFolder folder(TempFolder::Use::work_in);
  folder.write("disk/SAMPLE.NAM", "PICTURE1");
  folder.write("disk/SAMPLE.DAT", "12345678");
  folder.write("LOCAL.NAM", "here");
  folder.write("disk/LOCAL.NAM", "not this one");
  const std::filesystem::path disk = folder.path() / "disk";
  // As an installed disk is: nothing in it may be written.
  std::filesystem::permissions(disk / "SAMPLE.NAM", std::filesystem::perms::owner_read);
  auto run = make_run_on_disk(disk);
  Runtime& rt = run.rt();

  // A library of the disk is read from there; one of the current folder wins.
  const struct {
    const char* name;
    const char* first_field;
  } found[] = {{"sample.nam", "PICT"}, {"SAMPLE.DAT", "1234"}, {"local.nam", "here"}};
  // Each first field tells which file was opened: "here" can come from the current folder's
  // LOCAL.NAM alone, as the disk's copy begins with "not ". SAMPLE.NAM must open although its
  // owner may not write it.
  for (const auto& c : found) {
    rt.open_file(c.name, FileMode::random, file1, 4);
    rt.define_fields(file1, {4});
    rt.get_record(file1);
    EXPECT_EQ(rt.field(file1, 1), c.first_field) << c.name;
    rt.close_file(file1);
  }
  // A library found nowhere is made in the current folder, as is every output file.
  rt.open_file("NEW.NAM", FileMode::random, file1, 16);
  rt.close_file(file1);
  rt.open_file("QUIZ.QZ", FileMode::output, file1);
  rt.close_file(file1);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "NEW.NAM"));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "QUIZ.QZ"));
  // Both names were free on the disk too, so these checks show that creating a file does not fall
  // through to the disk folder.
  EXPECT_FALSE(std::filesystem::exists(disk / "NEW.NAM"));
  EXPECT_FALSE(std::filesystem::exists(disk / "QUIZ.QZ"));

  // A missing input file's message says where it was looked for.
  EXPECT_EQ(failure_of([&] { rt.open_file("UTILITY.DAT", FileMode::input, file1); }),
            "cannot open UTILITY.DAT: not in the current folder nor in the disk folder " + disk.string() +
                "; ORRERY_DISK names another");
  EXPECT_EQ(failure_of([&] { rt.open_file("sub/UTILITY.DAT", FileMode::input, file1); }),
            "cannot open sub/UTILITY.DAT: no such file");
}

TEST(Files, FileNumberMisuseIsAClearFailure) {
  TempFolder folder(TempFolder::Use::work_in);
  folder.write("A.TXT", "a\r\n");
  auto run = make_run();
  Runtime& rt = run.rt();
  // The cases below lean on this state: file 1 open for input and file 2 for output throughout. A
  // refused call must therefore leave both as they were, or later cases would give another
  // message.
  rt.open_file("A.TXT", FileMode::input, file1);
  rt.open_file("B.TXT", FileMode::output, File{2});
  const struct {
    std::function<void()> action;
    // Numbers 0 and 256 are refused as numbers, while 3 could be used and is merely not open. The
    // device's message repeats the name as the caller gave it, so "scrn:" is followed by the
    // message's own colon.
    const char* message;
  } cases[] = {
      {[&] { rt.open_file("A.TXT", FileMode::input, file1); }, "file 1 is already open"},
      {[&] { rt.read_line(File{3}); }, "file 3 is not open"},
      {[&] { rt.read_line(File{256}); }, "bad file number 256"},
      {[&] { rt.open_file("A.TXT", FileMode::input, File{0}); }, "bad file number 0"},
      {[&] { rt.read_item(File{2}); }, "file 2 is not open for input"},
      {[&] { rt.write_line(file1, "x"); }, "file 1 is not open for output"},
      {[&] { rt.get_record(file1); }, "file 1 is not open in random mode"},
      {[&] { rt.open_file("scrn:", FileMode::input, File{4}); }, "cannot open scrn:: the device takes output only"},
  };
  for (const auto& c : cases) EXPECT_EQ(failure_of(c.action), c.message);
  rt.close_file(File{9});  // not open: harmless
  rt.close_file(file1);
  // No check is needed: an open that still found the number in use would throw and so fail the
  // test.
  rt.open_file("A.TXT", FileMode::input, file1);  // the number is free again
}

TEST(Files, OnlyARegularFileHoldsRecordsOrHasAName) {
  // A pipe would block the open, a device give records for ever.
  TempFolder folder(TempFolder::Use::work_in);
  // The bare name lands in the temporary folder, which is the current one. ASSERT ends the test if
  // the pipe cannot be made, since random mode would otherwise create a regular PIPE.DAT and open
  // it.
  ASSERT_EQ(::mkfifo("PIPE.DAT", 0600), 0);
  // The name is a link, so the open has to judge what the link leads to. The zeros of /dev/zero
  // have no end, and so no length in records.
  std::filesystem::create_symlink("/dev/zero", "ZERO.DAT");
  auto run = make_run();
  Runtime& rt = run.rt();
  const struct {
    std::function<void()> action;
    const char* message;
  } cases[] = {
      {[&] { rt.open_file("PIPE.DAT", FileMode::random, file1, 572); },
       "cannot open PIPE.DAT: not a regular file (a device or a pipe)"},
      {[&] { rt.open_file("ZERO.DAT", FileMode::random, file1, 572); },
       "cannot open ZERO.DAT: not a regular file (a device or a pipe)"},
      {[&] { rt.open_file("", FileMode::input, file1); }, "cannot open a file with an empty name"},
      {[&] { rt.open_file("", FileMode::random, file1); }, "cannot open a file with an empty name"},
  };
  // Every case uses file 1, so a refused open must not keep the number; otherwise the second case
  // would report it as already open.
  for (const auto& c : cases) EXPECT_EQ(failure_of(c.action), c.message);
}

TEST(Files, RandomFilesAreFoundHereThenOnTheDiskAndCreatedOnlyHere) {
  TempFolder folder(TempFolder::Use::work_in);
  // The three files differ in length, so file_length alone shows which was opened: 32 for the
  // disk's, 48 for the current folder's, and 16 if BOTH.NAM were wrongly taken from the disk.
  folder.write("disk/SAMPLE.NAM", std::string(32, 'd'));
  folder.write("disk/BOTH.NAM", std::string(16, 'd'));
  folder.write("both.nam", std::string(48, 'h'));
  auto run = make_run_on_disk(folder.path() / "disk");
  Runtime& rt = run.rt();
  const struct {
    const char* name;
    long long length;
    char first;
  } cases[] = {
      {"SAMPLE.nam", 32, 'd'},  // on the disk only, matched without case
      {"Both.NAM", 48, 'h'},    // the current folder comes first
      {"NEW.NAM", 0, '\0'},     // nowhere: created here, empty
  };
  for (const auto& c : cases) {
    rt.open_file(c.name, FileMode::random, file1, 16);
    rt.define_fields(file1, {16});
    EXPECT_EQ(rt.file_length(file1), c.length) << c.name;
    // For the new, empty file this read lies past the end, which gives a record of zeros; hence
    // the '\0' expected as its first byte.
    rt.get_record(file1);
    EXPECT_EQ(rt.field(file1, 1)[0], c.first) << c.name;
    rt.close_file(file1);
  }
  // The regular files are listed to show that SAMPLE.NAM was not copied here and that no second
  // spelling of both.nam was made. They are sorted because a directory's order is unspecified;
  // capitals come first.
  std::vector<std::string> here;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    if (entry.is_regular_file()) here.push_back(entry.path().filename().string());
  std::sort(here.begin(), here.end());
  EXPECT_EQ(here, (std::vector<std::string>{"NEW.NAM", "both.nam"}));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "disk" / "NEW.NAM"));
}

// Reads the first record of SAMPLE.DAT, found on the disk: 0 when it holds
// "abcd", 1 for other bytes, 2 when the run failed.
int read_sample_from(const std::string& disk) {
  // The failure becomes a status because this may run in a forked child. Thrown further, it would
  // unwind past the child's _exit into a second copy of the test program.
  try {
    auto run = make_run_on_disk(disk);
    run.rt().open_file("sample.dat", FileMode::random, file1, 4);
    run.rt().define_fields(file1, {4});
    run.rt().get_record(file1);
    return run.rt().field(file1, 1) == "abcd" ? 0 : 1;
  } catch (const Failure&) {
    return 2;
  }
}

// This must differ from every status the actions return, 0 to 3 here, and fit into the 8 bits that
// an exit status keeps.
constexpr int cannot_drop_root = 77;

// The action's result (an exit status), run as a user whom permissions
// bind: this one, or, for root (as in CI), a child that has given up root
// for the user nobody; cannot_drop_root where that cannot be done. The
// folders are opened to all users first (a temporary folder is its owner's
// alone).
int as_unprivileged_user(const std::vector<std::filesystem::path>& folders, const std::function<int()>& action) {
  namespace fs = std::filesystem;
  // An ordinary user runs the action in the test's own process, so what it changes there, such as
  // the current folder, stays changed afterwards.
  if (::geteuid() != 0) return action();
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr || nobody->pw_uid == 0) return cannot_drop_root;
  const auto open_to_all = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
  // A user needs the search right on every folder along a path to reach a file, so the caller
  // lists each one to be passed through. Modes of files inside are left alone.
  for (const fs::path& folder : folders) fs::permissions(folder, open_to_all);
  // The child works on a copy of the test's memory, so a failed expectation inside it would not
  // reach the parent. The exit status is what comes back, which is why actions return numbers.
  const pid_t child = ::fork();
  if (child < 0) return cannot_drop_root;
  if (child == 0) {
    // The user is changed last: once root is given up, the process may no longer change its
    // groups. Supplementary groups go too, as one of them could still grant access.
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) {
      ::_exit(cannot_drop_root);
    }
    ::_exit(action());
  }
  int status = 0;
  // A child ended by a signal has no exit status to read. The -1 matches no action's result, so
  // the caller's comparison with 0 fails.
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(Files, ARandomFileOnAReadOnlyDiskIsReadAll) {
  namespace fs = std::filesystem;
  TempFolder folder(TempFolder::Use::work_in);
  folder.write("disk/SAMPLE.DAT", "abcd");
  const fs::path disk = folder.path() / "disk";
  fs::permissions(disk / "SAMPLE.DAT", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const int result = as_unprivileged_user({folder.path(), disk}, [&] {
    // Permissions are tried rather than assumed. If the file can still be written, the read-only
    // case does not arise and a pass would prove nothing, so the test is skipped instead.
    if (::access((disk / "SAMPLE.DAT").c_str(), W_OK) == 0) return cannot_drop_root;  // still writable
    return read_sample_from(disk.string());
  });
  if (result == cannot_drop_root) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(result, 0) << "1: other bytes were read; 2: the open failed";
}

// The messages of files that cannot be had name the cause: a library that
// cannot be made in a read-only folder, a disk folder that cannot be read.
TEST(Files, FilesThatCannotBeHadNameTheCause) {
  namespace fs = std::filesystem;
  TempFolder folder(TempFolder::Use::work_in);
  // The file's content does not matter; writing it makes the folder "here".
  folder.write("here/.keep", "");
  folder.write("locked/UTILITY.DAT", "on the disk\r\n");
  const fs::path here = folder.path() / "here";
  const fs::path locked = folder.path() / "locked";
  // Reading and searching stay allowed, so the folder can be entered and its names matched, but no
  // file can be made in it.
  fs::permissions(here, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(locked, fs::perms::none);
  // Just the outer folder is named for opening. Passing here or locked as well would reset the
  // modes set above and remove the two causes under test.
  const int result = as_unprivileged_user({folder.path()}, [&] {
    if (::chdir(here.c_str()) != 0) return 3;
    if (::access(".", W_OK) == 0) return cannot_drop_root;
    auto run = make_run_on_disk(locked);
    const std::string made = failure_of([&] { run.rt().open_file("NEW.NAM", FileMode::random, file1, 16); });
    if (made != "cannot open NEW.NAM: permission denied") {
      // This may be the child, where the parent sees no more than the status, so the wrong message
      // itself is printed to stderr.
      std::fprintf(stderr, "%s\n", made.c_str());
      return 1;
    }
    // The file does exist in locked, in capitals, but the folder cannot be searched for it. The
    // message must say so instead of claiming that the file is not there.
    const std::string read = failure_of([&] { run.rt().open_file("utility.dat", FileMode::input, file1); });
    if (read != "cannot open utility.dat: not in the current folder, and the disk folder " + locked.string() +
                    " cannot be read: permission denied") {
      std::fprintf(stderr, "%s\n", read.c_str());
      return 2;
    }
    return 0;
  });
  // The modes are given back before the skip below can leave the test. Without them the owner
  // could neither list locked nor remove entries from here.
  fs::permissions(here, fs::perms::owner_all);
  fs::permissions(locked, fs::perms::owner_all);
  if (result == cannot_drop_root) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(result, 0) << "1: the library's message; 2: the disk folder's";
}

}  // namespace
}  // namespace orrery
