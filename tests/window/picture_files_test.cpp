// The screenshot's PNG file read back and the folder it goes to, and where
// the picture lies in windows of several sizes.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/backends/window/png_file.h"
#include "platform/backends/window/screenshot_place.h"
#include "platform/backends/window/window_view.h"
#include "platform/base/failure.h"

namespace orrery {
namespace {

namespace fs = std::filesystem;

// Checks the steps of taking a screenshot and placing the picture: a small PNG is written and
// decoded again with libpng, the choice of folder is tried on made-up paths, and the layout
// arithmetic is compared with worked window sizes. Only the PNG tests touch the file system
// themselves; the others pass plain values and compare what comes back.
TEST(PngFile, WritesThePictureWithItsColours) {
  // The process number in the name keeps test processes running at the same time from writing over
  // each other's file.
  const fs::path path = fs::temp_directory_path() / ("orrery-png-" + std::to_string(getpid()) + ".png");
  // Colour numbers row by row: 0, 6, 15 are the top row of the 3 x 2 picture and 1, 4, 14 the
  // bottom one.
  const std::vector<std::uint8_t> colours = {0, 6, 15, 1, 4, 14};
  write_png(path.string(), 3, 2, colours, adapter_colours);

  png_image image{};
  // libpng's simplified reader refuses an image whose version is not set, and needs the rest of
  // the structure zeroed.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
  EXPECT_EQ(image.width, 3U);
  EXPECT_EQ(image.height, 2U);
  // Set after the header is read, which fills in the file's own format, and before the buffer is
  // sized, since PNG_IMAGE_SIZE depends on it: 3 x 2 pixels of 3 bytes make 18.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0) << image.message;
  fs::remove(path);
  // Black, brown, white, blue, red, yellow.
  const std::vector<std::uint8_t> want = {0x00, 0x00, 0x00, 0xAA, 0x55, 0x00, 0xFF, 0xFF, 0xFF,
                                          0x00, 0x00, 0xAA, 0xAA, 0x00, 0x00, 0xFF, 0xFF, 0x55};
  EXPECT_EQ(rgb, want);
}

// A writable current folder outside the disk wins; otherwise Pictures in the home folder, then the
// home folder itself. With no home the current folder is used even if it is the disk's. Being
// inside the disk goes by whole path parts: /d/disk/sub is inside /d/disk, but /d/disk2 is not,
// though its name starts the same.
TEST(ScreenshotFolder, TheCurrentFolderUnlessItIsTheDisksOrCannotBeWritten) {
  const struct {
    const char* why;
    // In order: the current folder, the disk in use, the installed disk (empty when there is none)
    // and the home folder.
    ScreenshotPlaces places;
    std::set<std::string> writable;
    const char* folder;
  } cases[] = {
      {"a folder of the reader's", {"/home/r/work", "/opt/o/disk", "", "/home/r"}, {"/home/r/work", "/home/r/Pictures"},
       "/home/r/work"},
      {"the disk folder", {"/opt/o/disk", "/opt/o/disk", "", "/home/r"}, {"/opt/o/disk", "/home/r/Pictures", "/home/r"},
       "/home/r/Pictures"},
      {"a folder in the disk", {"/d/disk/sub", "/d/disk", "", "/home/r"}, {"/d/disk/sub", "/home/r"}, "/home/r"},
      {"the installed disk", {"/usr/share/orrery/disk", "/elsewhere", "/usr/share/orrery/disk", "/home/r"},
       {"/usr/share/orrery/disk", "/home/r", "/home/r/Pictures"}, "/home/r/Pictures"},
      {"a folder not writable", {"/", "/opt/o/disk", "", "/home/r"}, {"/home/r"}, "/home/r"},
      {"no home", {"/opt/o/disk", "/opt/o/disk", "", ""}, {"/opt/o/disk"}, "/opt/o/disk"},
      {"a disk folder beside it", {"/d/disk2", "/d/disk", "", "/home/r"}, {"/d/disk2", "/home/r"}, "/d/disk2"},
  };
  for (const auto& c : cases) {
    // Answers from the row's set by exact spelling, so the made-up folders need not exist on the
    // machine.
    const auto writable = [&](const std::string& folder) { return c.writable.contains(folder); };
    EXPECT_EQ(screenshot_folder(c.places, writable), c.folder) << c.why;
  }
}

TEST(PngFile, AFileThatCannotBeWrittenIsAFailureNamingIt) {
  // Four pixels match the 2 x 2 size, which leaves the missing folder as the reason for the
  // failure.
  const std::vector<std::uint8_t> colours(4, 0);
  try {
    write_png("no-such-folder/shot.png", 2, 2, colours, adapter_colours);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    // Only the start is compared, because the reason after the colon is the system's to word.
    EXPECT_EQ(std::string(failure.what()).rfind("cannot write no-such-folder/shot.png: ", 0), 0U) << failure.what();
  }
}

TEST(WindowLayout, LargestWholeScaleCentred) {
  // The scale is the smaller of width / 640 and height / 400, rounded down, and half of what is
  // left over goes before the picture. For 1279 x 1200 that is min(1, 3) = 1, left (1279 - 640) /
  // 2 = 319 with the odd pixel dropped, and top (1200 - 400) / 2 = 400.
  const struct {
    int width, height;
    PictureLayout layout;
  } cases[] = {
      {640, 400, {1, 0, 0}},     {1344, 864, {2, 32, 32}}, {1300, 1000, {2, 10, 100}},
      {1279, 1200, {1, 319, 400}}, {1920, 1080, {2, 320, 140}}, {3840, 2160, {5, 320, 80}},
  };
  for (const auto& c : cases) {
    const PictureLayout got = layout_for(c.width, c.height);
    EXPECT_EQ(got.scale, c.layout.scale) << c.width << " x " << c.height;
    EXPECT_EQ(got.left_px, c.layout.left_px) << c.width << " x " << c.height;
    EXPECT_EQ(got.top_px, c.layout.top_px) << c.width << " x " << c.height;
  }
}

// A monitor's 4:3: 640 columns to 480 rows at scale 1, the 400 rows of the
// picture each one window row or two, so that every row is as sharp as the
// next and the extra rows lie evenly, as many in every five rows.
TEST(WindowLayout, FourByThreeWholeScaleAcrossAndRowsSpreadEvenly) {
  // Here the height is divided by 480 instead of 400: 3840 x 2160 gives min(6, 4) = 4, so the
  // picture is 1920 high with 120 above it, where square pixels reached scale 5.
  const struct {
    int width, height;
    PictureLayout layout;
  } cases[] = {
      {640, 480, {1, 0, 0, 480}},      {1344, 1056, {2, 32, 48, 960}}, {1920, 1080, {2, 320, 60, 960}},
      {1920, 1200, {2, 320, 120, 960}}, {1280, 959, {1, 320, 239, 480}}, {3840, 2160, {4, 640, 120, 1920}},
  };
  for (const auto& c : cases) {
    const PictureLayout got = layout_for(c.width, c.height, PictureAspect::four_by_three);
    EXPECT_EQ(got.scale, c.layout.scale) << c.width << " x " << c.height;
    EXPECT_EQ(got.left_px, c.layout.left_px) << c.width << " x " << c.height;
    EXPECT_EQ(got.top_px, c.layout.top_px) << c.width << " x " << c.height;
    EXPECT_EQ(got.height_px, c.layout.height_px) << c.width << " x " << c.height;
    EXPECT_EQ(got.row_px(0), got.top_px);
    // Row y runs from row_px(y) up to row_px(y + 1), so the row number one past the last must give
    // the bottom edge.
    EXPECT_EQ(got.row_px(picture_height_px), got.top_px + got.height_px);
    int taller_rows = 0;
    for (int y = 0; y < picture_height_px; ++y) {
      const int rows = got.row_px(y + 1) - got.row_px(y);
      ASSERT_TRUE(rows == got.scale || rows == got.scale + 1) << c.width << " x " << c.height << ", row " << y;
      taller_rows += rows == got.scale + 1 ? 1 : 0;
      // 480 to 400 is 6 to 5: every five rows in a row take six of theirs.
      if (y + 5 <= picture_height_px) {
        // Checked from every starting row, not just multiples of five, so the taller rows cannot
        // bunch up. At scale 2, five rows take 12 window rows: three of 2 and two of 3.
        EXPECT_EQ(got.row_px(y + 5) - got.row_px(y), 6 * got.scale) << c.width << " x " << c.height << ", row " << y;
      }
    }
    // At scale 2 that is 960 - 800 = 160 taller rows, two in every five of the 400.
    EXPECT_EQ(taller_rows, got.height_px - picture_height_px * got.scale);
  }
  // Square pixels keep every row at the scale.
  const PictureLayout square = layout_for(1344, 1056);
  EXPECT_EQ(square.height_px, 800);
  EXPECT_EQ(square.row_px(7) - square.row_px(6), 2);
}

}  // namespace
}  // namespace orrery
