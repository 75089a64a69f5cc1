// A small program of the test suite: shows the codes of every key it gets
// through the terminal back end, so that tests and people can see what the
// keyboard delivers. F10 ends it; so do Ctrl-C and the ending signals.
//   --poll   look for keys the way a polling program does (idle polls)
//   --blink  put a blinking cell on the screen
//   --row25  write on row 25, so that the screen needs all 25 rows
//   --palette  show the 16 colours on row 4: the digits 0-F, each in its
//              colour on black, then 0-7 in white on each background
//   --shapes   every key switches the cursor between underline and block
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

#include "platform/backends/terminal/terminal_backend.h"
#include "platform/base/keyboard_layout.h"

namespace {

using orrery::Frame;
using orrery::KeyPress;

constexpr int first_key_row = 5;
constexpr int last_key_row = 24;

void put_text(Frame& frame, int row, int col, std::string_view text, std::uint8_t attr) {
  for (const char c : text) {
    if (col > frame.width) break;
    frame.cell(row, col++) = orrery::Cell{static_cast<std::uint8_t>(c), attr};
  }
}

class KeyLog final : public orrery::KeySink {
 public:
  void press(const KeyPress& key) override { keys.push_back(key); }
  std::size_t keys_outstanding() const override { return keys.size(); }
  std::deque<KeyPress> keys;
};

std::string describe(int number, const KeyPress& key) {
  std::string codes;
  for (const char c : key.chars) {
    if (!codes.empty()) codes += ' ';
    codes += std::to_string(static_cast<unsigned char>(c));
  }
  return "key " + std::to_string(number) + ": " + codes + " (scan " + std::to_string(key.scan_code) +
         ", shift " + std::to_string(key.shift_state) + ")";
}

constexpr std::string_view hex_digits = "0123456789ABCDEF";

void draw_palette(Frame& frame) {
  for (int colour = 0; colour < 16; ++colour) {
    const auto at = static_cast<std::size_t>(colour);
    frame.cell(4, 2 + colour) = orrery::Cell{static_cast<std::uint8_t>(hex_digits[at]), static_cast<std::uint8_t>(colour)};
  }
  for (int colour = 0; colour < 8; ++colour) {
    const auto at = static_cast<std::size_t>(colour);
    frame.cell(4, 20 + colour) =
        orrery::Cell{static_cast<std::uint8_t>(hex_digits[at]), static_cast<std::uint8_t>(colour << 4 | 0x0F)};
  }
}

void draw_static(Frame& frame, bool blink, bool row25) {
  for (int col = 1; col <= frame.width; ++col) frame.cell(1, col) = orrery::Cell{' ', 0x1F};
  put_text(frame, 1, 2, "Orrery key codes", 0x1F);
  // Line drawing, a face, a heart, e acute and a shade: the glyphs must
  // come out as themselves, never as raw bytes.
  const std::string glyphs = "\xC9\xCD\xCD\xCD\xBB \x01 \x03 \x82 \xB1";
  put_text(frame, 2, 2, glyphs, 0x0E);
  put_text(frame, 3, 2, "Press keys; F10 ends.", 0x07);
  if (blink) put_text(frame, 2, 20, "*", 0x8C);
  if (row25) put_text(frame, 25, 2, "row 25 in use", 0x70);
}

}  // namespace

int main(int argc, char** argv) {
  bool polling = false;
  bool blink = false;
  bool row25 = false;
  bool palette = false;
  bool shapes = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--poll") polling = true;
    else if (arg == "--blink") blink = true;
    else if (arg == "--row25") row25 = true;
    else if (arg == "--palette") palette = true;
    else if (arg == "--shapes") shapes = true;
    else {
      std::fprintf(stderr, "key_viewer: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  std::unique_ptr<orrery::Backend> backend;
  Frame frame;
  KeyLog log;
  try {
    backend = orrery::make_terminal_backend(orrery::settings_from_environment());
    draw_static(frame, blink, row25);
    if (palette) draw_palette(frame);
    frame.cursor_row = 3;
    frame.cursor_col = 23;
    frame.generation = 1;
    std::deque<std::string> lines;
    int count = 0;
    for (;;) {
      backend->show(frame, orrery::Moment::key_request, log);
      if (polling) {
        backend->collect_keys(log);
        if (log.keys.empty()) backend->idle_poll(log);
      } else {
        backend->wait_for_key(log);
      }
      bool done = false;
      if (!log.keys.empty()) ++frame.generation;
      while (!log.keys.empty()) {
        const KeyPress key = log.keys.front();
        log.keys.pop_front();
        lines.push_back(describe(++count, key));
        if (lines.size() > static_cast<std::size_t>(last_key_row - first_key_row + 1)) lines.pop_front();
        done = done || key == orrery::extended_key(orrery::scan::f10);
        if (shapes) frame.cursor_start_line = frame.cursor_start_line == 0 ? 6 : 0;
      }
      for (int row = first_key_row; row <= last_key_row; ++row) {
        for (int col = 1; col <= frame.width; ++col) frame.cell(row, col) = orrery::Cell{};
      }
      int row = first_key_row;
      for (const std::string& line : lines) put_text(frame, row++, 2, line, 0x07);
      if (done) {
        backend->show(frame, orrery::Moment::end, log);
        backend->finish(orrery::EndReason::program);
        return 0;
      }
    }
  } catch (const orrery::RunEnd& end) {
    if (backend) {
      backend->show(frame, orrery::Moment::end, log);
      backend->finish(end.reason);
    }
    return end.status;
  } catch (const orrery::Failure& failure) {
    if (backend) backend->finish(orrery::EndReason::error);
    std::fprintf(stderr, "key_viewer: %s\n", failure.what());
    return 1;
  }
}
