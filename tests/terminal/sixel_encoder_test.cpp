// The sixel encoder, read back by the tests' own sixel reader: every pixel
// of the part asked for comes out in its colour, scaled, over whatever the
// terminal showed; given what it shows, a pixel already shown is not sent.
#include "platform/backends/terminal/sixel_encoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/sixel_canvas.h"

namespace orrery {
namespace {

using testing::draw_sixel;
using testing::SixelCanvas;

struct Pixels {
  int width;
  int height;
  std::vector<std::uint8_t> values;
  int at(int x, int y) const { return values[static_cast<std::size_t>(y * width + x)]; }
};

template <typename Colour>
Pixels make_pixels(int width, int height, Colour colour) {
  Pixels p{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.values.push_back(static_cast<std::uint8_t>(colour(x, y) & 3));
  return p;
}

// The first picture pixel of [left, left + w) x [top, top + h) that the
// canvas does not show as the frame scaled; outside the frame the canvas
// must keep its own colour. Empty when there is none.
std::string first_wrong(const SixelCanvas& canvas, const Pixels& frame, int scale, int keep) {
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x) {
      const bool inside = x / scale < frame.width && y / scale < frame.height;
      const int expected = inside ? frame.at(x / scale, y / scale) : keep;
      if (canvas.at(x, y) != expected)
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(canvas.at(x, y)) +
               ", not " + std::to_string(expected);
    }
  return "";
}

TEST(SixelEncoder, FramesComeBackPixelForPixelAtEveryScale) {
  const struct {
    const char* name;
    Pixels frame;
  } frames[] = {
      {"every colour beside every other",
       make_pixels(37, 23, [](int x, int y) { return x * 7 + y * 3 + (x * y) % 5; })},
      {"long runs of each colour", make_pixels(200, 13, [](int x, int y) { return (x / 50 + y / 6) % 4; })},
      {"one colour", make_pixels(20, 12, [](int, int) { return 3; })},
      {"all black", make_pixels(9, 7, [](int, int) { return 0; })},
      {"a stripe on each band edge", make_pixels(15, 19, [](int, int y) { return y % 6 == 5 || y % 6 == 0 ? 2 : 1; })},
  };
  for (const auto& [name, frame] : frames) {
    for (const int scale : {1, 2, 3}) {
      // Sent whole over a screen of what is none of the four colours (-1),
      // then as the changes from a screen of white known to be shown.
      for (const int beneath_colour : {-1, 3}) {
        const int width = frame.width * scale + 4;  // beyond the frame on both sides
        const int height = frame.height * scale + 5;
        const std::vector<std::uint8_t> beneath(frame.values.size(), static_cast<std::uint8_t>(beneath_colour));
        const std::string bytes =
            encode_sixel(SixelPixels{frame.values, frame.width, frame.height, scale},
                         beneath_colour < 0 ? std::span<const std::uint8_t>{} : beneath, 0, 0, width, height);
        SixelCanvas canvas(width, height, beneath_colour);
        ASSERT_EQ(draw_sixel(canvas, bytes), "") << name;
        EXPECT_EQ(first_wrong(canvas, frame, scale, beneath_colour), "")
            << name << ", scale " << scale << ", over colour " << beneath_colour;
      }
    }
  }
}

TEST(SixelEncoder, APartIsPlacedFromItsCornerAndSendsOnlyWhatChanged) {
  const Pixels before = make_pixels(40, 30, [](int x, int y) { return (x + y) % 3; });
  Pixels after = before;
  for (int y = 10; y < 17; ++y)
    for (int x = 5; x < 21; ++x)
      after.values[static_cast<std::size_t>(y * 40 + x)] = static_cast<std::uint8_t>((x * y) % 4);
  const int scale = 2;
  // The screen as the terminal shows the first frame.
  SixelCanvas screen(80, 60);
  ASSERT_EQ(draw_sixel(screen, encode_sixel(SixelPixels{before.values, 40, 30, scale}, {}, 0, 0, 80, 60)), "");
  ASSERT_EQ(first_wrong(screen, before, scale, 0), "");
  const int left = 8;
  const int top = 20;
  const std::string patch =
      encode_sixel(SixelPixels{after.values, 40, 30, scale}, before.values, left, top, 36, 16);
  ASSERT_EQ(draw_sixel(screen, patch, left, top), "");
  EXPECT_EQ(first_wrong(screen, after, scale, 0), "");

  // A pixel the terminal already shows sends no colour at all.
  EXPECT_EQ(encode_sixel(SixelPixels{after.values, 40, 30, scale}, after.values, left, top, 36, 16).find('#'),
            std::string::npos);
  // Pixels that are not the frame's size are not read.
  EXPECT_EQ(encode_sixel(SixelPixels{after.values, 40, 31, scale}, {}, 0, 0, 80, 62), "");
  EXPECT_EQ(encode_sixel(SixelPixels{after.values, 40, 30, scale}, std::span(after.values).first(40), 0, 0, 80, 60),
            "");
}

TEST(SixelEncoder, EachBandSelectsEachColourOnceAndRunsAreCounted) {
  // 100 pixels of white over 6 rows: one band, one selection, one run.
  const Pixels white = make_pixels(100, 6, [](int, int) { return 3; });
  const std::string bytes = encode_sixel(SixelPixels{white.values, 100, 6, 1}, {}, 0, 0, 100, 6);
  EXPECT_EQ(bytes, "\x1bP0;1;0q\"1;1;100;6#3;2;100;100;100#3!100~\x1b\\");
  // Two colours in each of two bands, sent whole: the commonest (the first
  // of equals) paints the whole band, the other its own pixels over it.
  const Pixels halves = make_pixels(8, 12, [](int x, int) { return x < 4 ? 1 : 2; });
  const std::string two = encode_sixel(SixelPixels{halves.values, 8, 12, 1}, {}, 0, 0, 8, 12);
  ASSERT_NE(two.find("#1!8~"), std::string::npos) << two;
  EXPECT_EQ(two.substr(two.find("#1!8~")), "#1!8~$#2!4?!4~-#1!8~$#2!4?!4~\x1b\\");
  // Sent as changes, each colour paints only its own pixels.
  const std::vector<std::uint8_t> cleared(halves.values.size(), 0);
  const std::string changes = encode_sixel(SixelPixels{halves.values, 8, 12, 1}, cleared, 0, 0, 8, 12);
  ASSERT_NE(changes.find("#1!4~"), std::string::npos) << changes;
  EXPECT_EQ(changes.substr(changes.find("#1!4~")), "#1!4~$#2!4?!4~-#1!4~$#2!4?!4~\x1b\\");
  // Where another colour has more of a band, it goes first.
  const Pixels mostly_white = make_pixels(8, 6, [](int x, int) { return x == 0 ? 1 : 3; });
  const std::string white_first = encode_sixel(SixelPixels{mostly_white.values, 8, 6, 1}, {}, 0, 0, 8, 6);
  ASSERT_NE(white_first.find("#3!8~"), std::string::npos) << white_first;
  EXPECT_EQ(white_first.substr(white_first.find("#3!8~")), "#3!8~$#1~\x1b\\");
  // Black is a colour of its own, sent like the others.
  const Pixels black = make_pixels(9, 6, [](int, int) { return 0; });
  EXPECT_EQ(encode_sixel(SixelPixels{black.values, 9, 6, 1}, {}, 0, 0, 9, 6),
            "\x1bP0;1;0q\"1;1;9;6#0;2;0;0;0#0!9~\x1b\\");
}

}  // namespace
}  // namespace orrery
