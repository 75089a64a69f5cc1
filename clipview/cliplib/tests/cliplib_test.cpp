// cliplib: fitting and turning pictures into one bit, and its commands run
// as a user runs them, on pictures and libraries made in the test.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "clipview/cliplib/library_files.h"
#include "clipview/cliplib/one_bit.h"
#include "clipview/cliplib/png_file.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace cliplib;

// A picture of w x h pixels, white, with the rectangle [x0, x1) x [y0, y1) black.
RgbaImage box_picture(int w, int h, int x0, int y0, int x1, int y1) {
  RgbaImage image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255)};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c) image.rgba[static_cast<std::size_t>((y * w + x) * 4 + c)] = 0;
  return image;
}

bool ink_at(const std::string& record, int x, int y) {
  return (static_cast<unsigned char>(record[static_cast<std::size_t>(y * 11 + x / 8)]) & (0x80u >> (x % 8))) != 0;
}

int ink_count(const std::string& record) {
  int count = 0;
  for (int y = 0; y < 52; ++y)
    for (int x = 0; x < 88; ++x) count += ink_at(record, x, y) ? 1 : 0;
  return count;
}

TEST(OneBit, FittingCutsMarginsKeepsProportionsAndCentresOnWhite) {
  const struct {
    const char* what;
    RgbaImage source;
    int left, top, right, bottom;  // the ink's bounds, inclusive
  } cases[] = {
      // Twice as wide as high: the full width, 44 rows in the middle.
      {"wide black", box_picture(200, 100, 0, 0, 200, 100), 0, 4, 87, 47},
      // Square: 52 x 52 in the middle.
      {"square black", box_picture(520, 520, 0, 0, 520, 520), 18, 0, 69, 51},
      // A small picture is enlarged to fill the whole picture.
      {"small", box_picture(22, 13, 0, 0, 22, 13), 0, 0, 87, 51},
      // Blank margins are cut away: a box in a corner, twice as wide as
      // high, fills the width.
      {"margins", box_picture(100, 100, 0, 70, 50, 95), 0, 4, 87, 47},
  };
  for (const auto& c : cases) {
    const std::string record = picture_record(fit_to_picture(c.source), Conversion{});
    int left = 88, top = 52, right = -1, bottom = -1;
    for (int y = 0; y < 52; ++y)
      for (int x = 0; x < 88; ++x)
        if (ink_at(record, x, y)) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    EXPECT_EQ(left, c.left) << c.what;
    EXPECT_EQ(top, c.top) << c.what;
    EXPECT_EQ(right, c.right) << c.what;
    EXPECT_EQ(bottom, c.bottom) << c.what;
    EXPECT_EQ(ink_count(record), (c.right - c.left + 1) * (c.bottom - c.top + 1)) << c.what;
  }
}

TEST(OneBit, ThresholdInvertAndDitherOnGrey) {
  // A picture that is one grey level all over, 100 of 255.
  GreyImage grey{88, 52, std::vector<std::uint8_t>(88 * 52, 100)};
  const struct {
    const char* what;
    Conversion conversion;
    int least, most;  // ink pixels of 4576
  } cases[] = {
      {"threshold above the level: all ink", {101, false, false}, 4576, 4576},
      {"threshold at the level: no ink", {100, false, false}, 0, 0},
      {"inverted: the light level 155 is below 156", {156, false, true}, 4576, 4576},
      // 100/255 of white: about 61 % ink.
      {"dithered", {std::nullopt, true, false}, 2700, 2900},
      {"dithered and inverted", {std::nullopt, true, true}, 1700, 1900},
  };
  for (const auto& c : cases) {
    const int ink = ink_count(picture_record(grey, c.conversion));
    EXPECT_GE(ink, c.least) << c.what;
    EXPECT_LE(ink, c.most) << c.what;
  }
  // Transparent parts are white: a clear picture has no ink.
  RgbaImage clear{10, 10, std::vector<std::uint8_t>(400, 0)};
  EXPECT_EQ(ink_count(picture_record(fit_to_picture(clear), Conversion{})), 0);
}

TEST(OneBit, TheChosenThresholdSplitsTwoLevels) {
  GreyImage image{88, 52, std::vector<std::uint8_t>(88 * 52, 200)};
  for (std::size_t i = 0; i < 1000; ++i) image.grey[i] = 40;
  const int threshold = otsu_threshold(image);
  EXPECT_GT(threshold, 40);
  EXPECT_LE(threshold, 200);
  EXPECT_EQ(ink_count(picture_record(image, Conversion{})), 1000);
}

// The cliplib tool run in a folder of its own.
class CliplibRun : public ::testing::Test {
 protected:
  void SetUp() override { setenv("ORRERY_DISPLAY", "headless", 1); }

  // Runs cliplib with these arguments; keeps its output and error text.
  // The shell's words before it (limits, traps) bind cliplib alone.
  int cliplib(const std::string& args, const std::string& before = ":") {
    const std::string command = "cd '" + folder.string() + "' && (" + before + "; exec '" CLIPLIB_PATH "' " + args +
                                ") > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    out = read("out.txt");
    err = read("err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string read(const std::string& name) const { return temp_.read(name); }
  void write(const std::string& name, const std::string& bytes) const { temp_.write(name, bytes); }
  // A PNG of a black box on white, of 176 x 104 pixels, framed in a light
  // grey that is not ink but keeps the margins: the box shows at half its
  // size in the picture.
  void box_png(const std::string& name, int x0, int y0, int x1, int y1) const {
    GreyImage image{176, 104, std::vector<std::uint8_t>(176 * 104, 255)};
    for (int x = 0; x < 176; ++x) image.grey[static_cast<std::size_t>(x)] = 200;
    for (int y = 0; y < 104; ++y) image.grey[static_cast<std::size_t>(y * 176)] = 200;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) image.grey[static_cast<std::size_t>(y * 176 + x)] = 0;
    write_png((folder / name).string(), image);
  }

  static std::string read_disk(const std::string& name) {
    std::ifstream in(fs::path(ORRERY_SOURCE_DISK) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The PNG with its header saying 60000 x 60000 pixels, its check sum made
  // to match: a picture that would take 14 GB once decoded.
  static std::string huge_header(std::string png) {
    // After the 8-byte signature: the chunk's length, "IHDR", width, height.
    for (const std::size_t at : {16u, 20u}) {
      const std::uint32_t side = 60000;
      for (int i = 0; i < 4; ++i) png[at + static_cast<std::size_t>(i)] = static_cast<char>(side >> (24 - 8 * i));
    }
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17));
    for (int i = 0; i < 4; ++i) png[29 + static_cast<std::size_t>(i)] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
  }

  orrery::testing::TempFolder temp_;
  const fs::path folder = temp_.path();
  std::string out;
  std::string err;
};

TEST_F(CliplibRun, AddListExtractAndCheckAMadeLibrary) {
  box_png("left.png", 0, 0, 88, 104);
  box_png("top.png", 0, 0, 176, 52);
  ASSERT_EQ(cliplib("add Shapes left.png"), 0) << err;
  ASSERT_EQ(cliplib("add Shapes top.png 'Top half box' --invert"), 0) << err;
  EXPECT_NE(out.find("the label shows only \"Top half bo\""), std::string::npos) << out;
  // A base name with small letters gets small extensions, blank-padded names.
  EXPECT_EQ(read("Shapes.nam"), "left            Top half box    ");
  const std::string pictures = read("Shapes.dat");
  ASSERT_EQ(pictures.size(), 2u * 572u);
  EXPECT_TRUE(ink_at(pictures, 0, 0) && ink_at(pictures, 43, 51) && !ink_at(pictures, 44, 0));
  // Inverted: the white lower half is ink.
  const std::string second = pictures.substr(572);
  EXPECT_TRUE(!ink_at(second, 5, 25) && ink_at(second, 5, 26) && ink_at(second, 87, 51));

  ASSERT_EQ(cliplib("list SHAPES"), 0) << err;
  EXPECT_EQ(out, "SHAPES: 2 pictures\n   1  left\n   2  Top half box\n");
  ASSERT_EQ(cliplib("check shapes"), 0) << err;
  EXPECT_EQ(out, "shapes: 2 pictures; the name and picture files agree\n");

  // What extract writes, add reads back to the same bits.
  ASSERT_EQ(cliplib("extract Shapes 2 back.png"), 0) << err;
  ASSERT_EQ(cliplib("add Again back.png"), 0) << err;
  EXPECT_EQ(read("Again.dat"), second);
  EXPECT_EQ(read("Again.nam"), "back            ");
  EXPECT_EQ(cliplib("extract Shapes 3 three.png"), 1);
  EXPECT_NE(err.find("has no picture '3' (it holds 2)"), std::string::npos) << err;
}

TEST_F(CliplibRun, RefusalsAreClearAndLeaveTheLibraryAlone) {
  box_png("box.png", 0, 0, 10, 10);
  write("notes.png", "these are notes, not a picture\n");
  const std::string whole = read("box.png");
  write("cut.png", whole.substr(0, whole.size() / 2));  // a PNG that ends inside its pixels
  write("huge.png", huge_header(whole));
  ASSERT_EQ(cliplib("add LIB box.png ONE"), 0) << err;
  const struct {
    const char* args;
    int status;
    const char* message;
  } cases[] = {
      {"add LIB notes.png", 1, "cliplib: cannot read notes.png as a PNG picture"},
      {"add LIB missing.png", 1, "cliplib: cannot read missing.png as a PNG picture"},
      {"add LIB cut.png", 1, "cliplib: cannot read cut.png as a PNG picture"},
      {"add LIB huge.png", 1, "cliplib: cannot read huge.png: a picture of 60000 x 60000 pixels is too large"},
      {"add LIB box.png SEVENTEEN_LETTERS", 1,
       "cliplib: the name \"SEVENTEEN_LETTERS\" is 17 bytes long; a name holds at most 16\n"},
      {"add LIB box.png '\xe2\x82\xac uro'", 1, "has a character that code page 437 lacks"},
      {"add LIB box.png --threshold=0", 2, "--threshold takes a whole number from 1 to 255, not '0'"},
      {"add LIB box.png --sharpen", 2, "cliplib: unknown option '--sharpen'"},
      {"list LIB --invert", 2, "the picture options belong to add"},
      {"add LIB box.png --repair", 2, "cliplib: --repair belongs to check"},
      {"paint LIB", 2, "cliplib: unknown command 'paint'"},
      {"check", 2, "cliplib: wrong number of arguments"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cliplib(c.args), c.status) << c.args;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.args << ": " << err;
    EXPECT_EQ(read("LIB.NAM"), "ONE             ") << c.args;
    EXPECT_EQ(read("LIB.DAT").size(), 572u) << c.args;
  }
}

// A name taken from a long file name is cut to fit, as the label is; the
// files a new library gets are named as they are made.
TEST_F(CliplibRun, ALongFileNameIsCutToANameWithANote) {
  box_png("picture-with-a-long-file-name.png", 0, 0, 10, 10);
  ASSERT_EQ(cliplib("add MINE picture-with-a-long-file-name.png"), 0) << err;
  EXPECT_EQ(out,
            "MINE: made MINE.NAM and MINE.DAT\n"
            "MINE: picture 1, picture-with-a-l\n"
            "note: a name holds 16 bytes, so the file's name was cut to \"picture-with-a-l\"\n"
            "note: the label shows only \"picture-wit\"\n");
  EXPECT_EQ(read("MINE.NAM"), "picture-with-a-l");
  // The second picture goes into the files that are there.
  ASSERT_EQ(cliplib("add MINE picture-with-a-long-file-name.png"), 0) << err;
  EXPECT_EQ(out.find("made"), std::string::npos) << out;
  EXPECT_EQ(read("MINE.NAM"), "picture-with-a-lpicture-with-a-l");
  ASSERT_EQ(cliplib("add cats picture-with-a-long-file-name.png Tabby"), 0) << err;
  EXPECT_EQ(out, "cats: made cats.nam and cats.dat\ncats: picture 1, Tabby\n");
}

TEST_F(CliplibRun, CheckFindsFilesThatDisagreeAndAddLeavesThemAlone) {
  box_png("box.png", 0, 0, 10, 10);
  const struct {
    const char* what;
    std::string names;
    std::string pictures;
    const char* message;
  } cases[] = {
      {"a name too many", std::string(32, 'n'), std::string(572, '\0'),
       "LIB.NAM holds 2 names but LIB.DAT 1 pictures"},
      {"a broken name record", std::string(20, 'n'), std::string(572, '\0'),
       "LIB.NAM: 20 bytes are not a whole number of 16-byte name records"},
      {"a broken picture record", std::string(16, 'n'), std::string(600, '\0'),
       "LIB.DAT: 600 bytes are not a whole number of 572-byte picture records"},
  };
  for (const auto& c : cases) {
    write("LIB.NAM", c.names);
    write("LIB.DAT", c.pictures);
    EXPECT_EQ(cliplib("check LIB"), 1) << c.what;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(cliplib("add LIB box.png"), 1) << c.what;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(read("LIB.NAM"), c.names) << c.what;
    EXPECT_EQ(read("LIB.DAT"), c.pictures) << c.what;
  }
  fs::remove(folder / "LIB.DAT");
  EXPECT_EQ(cliplib("check LIB"), 1);
  EXPECT_NE(err.find("LIB.DAT: no such file"), std::string::npos) << err;
}

TEST_F(CliplibRun, TheDisksLibraryPassesItsCheck) {
  ASSERT_EQ(cliplib("check '" ORRERY_SOURCE_DISK "/SAMPLE'"), 0) << err;
  EXPECT_NE(out.find("27 pictures; the name and picture files agree"), std::string::npos) << out;
  ASSERT_EQ(cliplib("list '" ORRERY_SOURCE_DISK "/SAMPLE'"), 0) << err;
  EXPECT_NE(out.find("   1  ELEPHANT\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  27  SCISSORS\n"), std::string::npos) << out;
}

TEST_F(CliplibRun, TheDisksLibraryIsMadeAgainByItsScript) {
  if (std::system("dpkg -L openclipart-png > /dev/null 2>&1") != 0) GTEST_SKIP() << "openclipart-png is not installed";
  const std::string script = std::string(ORRERY_SOURCE_TREE) + "/tools/make-sample-library";
  ASSERT_EQ(std::system(("'" + script + "' '" CLIPLIB_PATH "' '" + (folder / "AGAIN").string() + "' > /dev/null").c_str()), 0);
  EXPECT_TRUE(read("AGAIN.NAM") == read_disk("SAMPLE.NAM")) << "the names differ";
  EXPECT_TRUE(read("AGAIN.DAT") == read_disk("SAMPLE.DAT")) << "the pictures differ";
}

// A write that fails removes only a file that cliplib made: never what the
// name stood for before, a link to a device here.
TEST_F(CliplibRun, AFailedExtractRemovesOnlyAFileItMade) {
  box_png("box.png", 0, 0, 10, 10);
  ASSERT_EQ(cliplib("add LIB box.png"), 0) << err;
  fs::create_symlink("/dev/full", folder / "full.png");
  EXPECT_EQ(cliplib("extract LIB 1 full.png"), 1);
  EXPECT_NE(err.find("cliplib: cannot write full.png: no space left on device"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_symlink(folder / "full.png"));

  // A file too large for the limit on file sizes: the new file goes.
  const std::string made = (folder / "made.png").string();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit none{0, 0};
    std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &none) != 0) ::_exit(2);
    try {
      write_png(made, GreyImage{88, 52, std::vector<std::uint8_t>(88 * 52, 0)});
    } catch (const std::runtime_error& error) {
      ::_exit(std::string(error.what()) == "cannot write " + made + ": file too large" ? 0 : 3);
    }
    ::_exit(4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_FALSE(fs::exists(made));
}

TEST_F(CliplibRun, ExtractNeverWritesOverTheLibrary) {
  box_png("box.png", 0, 0, 10, 10);
  ASSERT_EQ(cliplib("add LIB box.png"), 0) << err;
  const std::string pictures = read("LIB.DAT");
  fs::create_symlink("LIB.DAT", folder / "link.png");
  for (const char* out_name : {"LIB.DAT", "./LIB.NAM", "link.png"}) {
    EXPECT_EQ(cliplib(std::string("extract LIB 1 ") + out_name), 1) << out_name;
    EXPECT_NE(err.find("it is the library's own file"), std::string::npos) << out_name << ": " << err;
    EXPECT_EQ(read("LIB.DAT"), pictures) << out_name;
    EXPECT_EQ(read("LIB.NAM"), "box             ") << out_name;
  }
}

// Adds at once to one library each get their own name and picture.
TEST_F(CliplibRun, AddsAtOnceKeepEachNameWithItsPicture) {
  constexpr int adds = 40;
  std::string all;
  for (int i = 0; i < adds; ++i) {
    box_png("p" + std::to_string(i) + ".png", 4 * i + 1, 1, 4 * i + 5, 103);
    all += "'" CLIPLIB_PATH "' add LIB p" + std::to_string(i) + ".png N" + std::to_string(i) + " > /dev/null & ";
  }
  ASSERT_EQ(cliplib("check LIB", all + "wait"), 0) << err;
  EXPECT_NE(out.find("LIB: 40 pictures"), std::string::npos) << out;
  const std::string names = read("LIB.NAM");
  const std::string pictures = read("LIB.DAT");
  ASSERT_EQ(names.size(), 16u * adds);
  ASSERT_EQ(pictures.size(), 572u * adds);
  for (int k = 0; k < adds; ++k) {
    const std::string name = names.substr(16u * static_cast<std::size_t>(k), 16);
    const int i = std::stoi(name.substr(1));
    const std::string expected =
        picture_record(fit_to_picture(read_png((folder / ("p" + std::to_string(i) + ".png")).string())), Conversion{});
    EXPECT_TRUE(pictures.substr(572u * static_cast<std::size_t>(k), 572) == expected)
        << "record " << k + 1 << ": " << name;
  }
}

// A run stopped between the writes of an add leaves a library that agrees:
// here the limit on file sizes stops it (SIGXFSZ) as its picture is written.
TEST_F(CliplibRun, AnAddStoppedBetweenItsWritesLeavesALibraryThatAgrees) {
  box_png("box.png", 0, 0, 10, 10);
  ASSERT_EQ(cliplib("add LIB box.png ONE"), 0) << err;
  ASSERT_EQ(cliplib("add LIB box.png TWO"), 0) << err;
  const std::string names = read("LIB.NAM");
  const std::string pictures = read("LIB.DAT");  // 1144 bytes
  EXPECT_EQ(cliplib("add LIB box.png THREE", "ulimit -c 0; ulimit -f 2"), 128 + SIGXFSZ) << err;
  EXPECT_EQ(read("LIB.NAM"), names);
  EXPECT_EQ(cliplib("check LIB"), 0) << err;

  // What an add stopped after its picture leaves: a picture beyond the last
  // name, which check notes and the next add writes over.
  write("LIB.DAT", pictures + std::string(572, '\x55'));
  EXPECT_EQ(cliplib("check LIB"), 0) << err;
  EXPECT_NE(out.find("LIB.DAT: 1 picture record beyond the last name, left by an add that was stopped"),
            std::string::npos)
      << out;
  box_png("full.png", 0, 0, 176, 104);
  ASSERT_EQ(cliplib("add LIB full.png THREE"), 0) << err;
  EXPECT_EQ(read("LIB.DAT"), pictures + std::string(572, '\xff'));
  EXPECT_EQ(read("LIB.NAM"), names + "THREE           ");
}

TEST_F(CliplibRun, CheckRepairCutsBothFilesToTheRecordsTheyShare) {
  const struct {
    const char* what;
    std::string names;
    std::string pictures;
    std::size_t records;
  } cases[] = {
      {"a name too many", std::string(48, 'n'), std::string(2 * 572, 'p'), 2},
      {"a broken name record", std::string(20, 'n'), std::string(572, 'p'), 1},
      {"a broken picture record", std::string(32, 'n'), std::string(600, 'p'), 1},
      {"pictures beyond the names", std::string(16, 'n'), std::string(3 * 572, 'p'), 1},
      {"no names", "", std::string(572, 'p'), 0},
  };
  for (const auto& c : cases) {
    write("LIB.NAM", c.names);
    write("LIB.DAT", c.pictures);
    EXPECT_EQ(cliplib("check LIB --repair"), 0) << c.what << ": " << err;
    EXPECT_NE(out.find("LIB: cut "), std::string::npos) << c.what << ": " << out;
    EXPECT_NE(out.find("the name and picture files agree"), std::string::npos) << c.what << ": " << out;
    EXPECT_EQ(read("LIB.NAM"), c.names.substr(0, 16 * c.records)) << c.what;
    EXPECT_EQ(read("LIB.DAT"), c.pictures.substr(0, 572 * c.records)) << c.what;
  }
  EXPECT_EQ(cliplib("list LIB --repair"), 2);
  EXPECT_NE(err.find("--repair belongs to check"), std::string::npos) << err;
}

TEST_F(CliplibRun, LibraryFilesThatAreNotFilesAreRefused) {
  box_png("box.png", 0, 0, 10, 10);
  fs::create_symlink("/dev/null", folder / "NULL.NAM");
  fs::create_symlink("/dev/null", folder / "NULL.DAT");
  ASSERT_EQ(::mkfifo((folder / "PIPE.DAT").c_str(), 0600), 0);
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"add NULL box.png", "cliplib: NULL.NAM: not a file"},
      {"add PIPE box.png", "cliplib: PIPE.DAT: not a file"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cliplib(c.args), 1) << c.args;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.args << ": " << err;
    EXPECT_EQ(out, "") << c.args;
  }
  EXPECT_FALSE(fs::exists(folder / "PIPE.NAM")) << "a refused add leaves no file it made";
}

// Control characters in a library's name reach no stream as they are.
TEST_F(CliplibRun, ControlCharactersAreShownOnStandardOutputToo) {
  box_png("box.png", 0, 0, 10, 10);
  ASSERT_EQ(cliplib("add \"$(printf 'L\\033]0;x\\007')\" box.png"), 0) << err;
  EXPECT_NE(out.find("L\\x1b]0;x\\x07: picture 1, box\n"), std::string::npos) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
  EXPECT_EQ(out.find('\x07'), std::string::npos) << out;
  ASSERT_EQ(cliplib("list \"$(printf 'L\\033]0;x\\007')\""), 0) << err;
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
  EXPECT_EQ(out.find('\x07'), std::string::npos) << out;
}

// A write that fails says why: here the limit on file sizes, as a full disk
// says "no space left on device".
TEST_F(CliplibRun, AFailedAddNamesTheCauseAndLeavesTheLibraryAlone) {
  box_png("box.png", 0, 0, 10, 10);
  ASSERT_EQ(cliplib("add LIB box.png ONE"), 0) << err;
  ASSERT_EQ(cliplib("add LIB box.png TWO"), 0) << err;
  const std::string names = read("LIB.NAM");
  const std::string pictures = read("LIB.DAT");
  EXPECT_EQ(cliplib("add LIB box.png THREE", "trap '' XFSZ; ulimit -f 2"), 1);
  EXPECT_NE(err.find("cliplib: cannot write the library LIB (LIB.NAM, LIB.DAT): file too large"), std::string::npos)
      << err;
  EXPECT_EQ(read("LIB.NAM"), names);
  EXPECT_EQ(read("LIB.DAT"), pictures);
}

}  // namespace
