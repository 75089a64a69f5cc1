// The viewer's library routines on their own: the doubling table, the count
// of pictures from the name file's length, and a picture in image_buffer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "clipview/clipview.h"
#include "platform/backends/null/null_backend.h"
#include "platform/base/failure.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using clipview::Clipview;

TEST(DoubleTable, EntriesHoldEachBitTwiceLeftHalfFirstInMemory) {
  orrery::Runtime rt(orrery::make_null_backend(), orrery::Settings{});
  Clipview viewer(rt);
  viewer.build_double_table();
  const struct {
    int v;
    unsigned value;  // the 16-bit pattern
    int as_signed;
  } cases[] = {
      {0x00, 0x0000, 0},     {0x01, 0x0300, 768},   {0x0F, 0xFF00, -256}, {0x10, 0x0003, 3},
      {0x80, 0x00C0, 192},   {0xA5, 0x33CC, 13260}, {0xFF, 0xFFFF, -1},   {0x5A, 0xCC33, -13261},
      {0x7F, 0xFF3F, -193},  {0xF0, 0x00FF, 255},
  };
  for (const auto& c : cases) {
    const std::int16_t entry = viewer.double_table[static_cast<std::size_t>(c.v)];
    EXPECT_EQ(static_cast<std::uint16_t>(entry), c.value) << "v = " << std::hex << c.v;
    EXPECT_EQ(entry, c.as_signed) << "v = " << std::hex << c.v;
  }
  // Every entry by the rule: byte value v doubled, left half in the low byte.
  const auto dbl = [](unsigned n) {
    unsigned out = 0;
    for (int bit = 0; bit < 4; ++bit)
      if ((n >> bit) & 1u) out |= 3u << (2 * bit);
    return out;
  };
  for (unsigned v = 0; v < 256; ++v) {
    EXPECT_EQ(static_cast<std::uint16_t>(viewer.double_table[v]), dbl(v & 15u) * 256u + dbl(v >> 4)) << "v = " << v;
  }
}

TEST(PictureCount, NameFileLengthOverSixteenWithHalvesToEven) {
  const struct {
    long long bytes;
    int count;
  } cases[] = {
      {0, 0},   {16, 1},  {32, 2},  {160, 10}, {16 * 27, 27},
      {1, 0},   {7, 0},   {8, 0},   {9, 1},    {15, 1},  // k = 0: 8 bytes go to the even 0
      {17, 1},  {23, 1},  {24, 2},  {25, 2},   {31, 2},  // k = 1: 24 goes up to 2
      {33, 2},  {39, 2},  {40, 2},  {41, 3},   {47, 3},  // k = 2: 40 stays at 2
      {55, 3},  {56, 4},  {57, 4},  {72, 4},   {88, 6},
      {32767LL * 16, 32767},
  };
  for (const auto& c : cases) EXPECT_EQ(clipview::picture_count_for(c.bytes), c.count) << c.bytes << " bytes";
  EXPECT_THROW(clipview::picture_count_for(32768LL * 16), orrery::Failure);
}

// Past 32767 pictures the run ends with a message that names the name
// file's length, not with the bare overflow of the rounding.
TEST(PictureCount, TooLongANameFileIsNamedInTheFailure) {
  for (const long long bytes : {32767LL * 16 + 8, 32768LL * 16, 1LL << 40}) {
    try {
      clipview::picture_count_for(bytes);
      ADD_FAILURE() << bytes << " bytes were counted";
    } catch (const orrery::Failure& failure) {
      EXPECT_NE(std::string(failure.what()).find("a name file of " + std::to_string(bytes) + " bytes"),
                std::string::npos)
          << failure.what();
    }
  }
  EXPECT_EQ(clipview::picture_count_for(32767LL * 16 + 7), 32767);
}

// A library in a folder of its own, removed after the test.
class LibraryFolder {
 public:
  std::string base() const { return temp_.file("LIB"); }
  void write(const std::string& extension, const std::string& bytes) const { temp_.write("LIB" + extension, bytes); }

 private:
  orrery::testing::TempFolder temp_;
};

// The bytes of image_buffer in memory order, low byte of each word first.
std::uint8_t buffer_byte(const Clipview& viewer, std::size_t at) {
  const auto word = static_cast<std::uint16_t>(viewer.image_buffer[at / 2]);
  return static_cast<std::uint8_t>(at % 2 == 0 ? word & 0xFF : word >> 8);
}

TEST(ReadNextPicture, RowsLandInTheirBytesAndRecordsPastTheEndAreZeros) {
  std::string picture(572, '\0');
  // Row 0: 0x80 0x01 0xA5 0xFF 0x00 ... ; row 51: 0x01 at its end.
  picture[0] = '\x80';
  picture[1] = '\x01';
  picture[2] = '\xA5';
  picture[3] = '\xFF';
  picture[571] = '\x01';
  LibraryFolder folder;
  // Three names (48 bytes) but one picture.
  folder.write(".nam", "FIRST NAME 12345SECOND          THIRD           ");
  folder.write(".dat", picture);

  orrery::Runtime rt(orrery::make_null_backend(), orrery::Settings{});
  Clipview viewer(rt);
  viewer.build_double_table();
  viewer.base_name = folder.base();
  viewer.open_library();
  EXPECT_EQ(viewer.picture_count, 3);

  EXPECT_EQ(viewer.read_next_picture(), "FIRST NAME 12345");
  const struct {
    std::size_t at;
    std::uint8_t byte;
  } bytes[] = {
      {4, 0xC0},  {5, 0x00}, {6, 0x00}, {7, 0x03}, {8, 0xCC},    {9, 0x33},    {10, 0xFF}, {11, 0xFF},
      {12, 0x00}, {25, 0x00}, {1124, 0x00}, {1125, 0x00}, {1126, 0x00}, {1146, 0x00}, {1147, 0x03},
  };
  for (const auto& b : bytes) EXPECT_EQ(buffer_byte(viewer, b.at), b.byte) << "byte " << b.at;

  // The second name has no picture: an empty one, and the third the same.
  EXPECT_EQ(viewer.read_next_picture(), "SECOND          ");
  for (std::size_t at = 4; at < 1148; ++at) ASSERT_EQ(buffer_byte(viewer, at), 0) << "byte " << at;
  EXPECT_EQ(viewer.read_next_picture(), "THIRD           ");
  // Past the end of the name file too: a name of zero bytes.
  EXPECT_EQ(viewer.read_next_picture(), std::string(16, '\0'));
}

}  // namespace
