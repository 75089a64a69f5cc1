// A small program of the test suite: shows a test frame in a window and
// writes the codes of every key it gets on standard output, one line a key,
// so that tests can see what the window delivers. F10 ends it; so do Ctrl-C,
// the ending signals and closing the window.
//   --mode1     show a graphics frame (a pattern of the four colours) in
//               place of the text frame
//   --printout  tell the window at the start that a printout went to
//               lpt1.txt in the current folder, as the run-time does
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/backends/window/window_backend.h"
#include "platform/base/keyboard_layout.h"

namespace {

using orrery::Frame;
using orrery::KeyPress;

class KeyLog final : public orrery::KeySink {
 public:
  void press(const KeyPress& key) override { keys.push_back(key); }
  std::size_t keys_outstanding() const override { return keys.size(); }
  std::deque<KeyPress> keys;
};

void put_text(Frame& frame, int row, int col, std::string_view text, std::uint8_t attr) {
  for (const char c : text) frame.cell(row, col++) = orrery::Cell{static_cast<std::uint8_t>(c), attr};
}

Frame text_frame() {
  Frame frame;
  put_text(frame, 1, 1, "Orrery window probe", 0x1F);
  put_text(frame, 2, 1, "\xC9\xCD\xBB \x01 \x03 \x82 \xB1", 0x6E);
  frame.cursor_row = 3;
  frame.cursor_col = 1;
  return frame;
}

// Stripes of all four colours, cut so that no two neighbouring pixels of a
// wrong scale or offset could pass for each other.
Frame graphics_frame() {
  Frame frame;
  frame.mode = 1;
  frame.width = 40;
  frame.cursor_visible = false;
  frame.pixels.resize(orrery::graphics_width_px * orrery::graphics_height_px);
  for (int y = 0; y < orrery::graphics_height_px; ++y) {
    for (int x = 0; x < orrery::graphics_width_px; ++x) {
      frame.pixels[static_cast<std::size_t>(y * orrery::graphics_width_px + x)] =
          static_cast<std::uint8_t>((x / 3 + y / 5 + (x == y ? 1 : 0)) % 4);
    }
  }
  return frame;
}

std::string describe(const KeyPress& key) {
  std::string line = "key";
  for (const char c : key.chars) line += " " + std::to_string(static_cast<unsigned char>(c));
  return line + " scan " + std::to_string(key.scan_code) + " shift " + std::to_string(key.shift_state);
}

}  // namespace

int main(int argc, char** argv) {
  const bool mode1 = argc > 1 && std::string_view(argv[1]) == "--mode1";
  const bool printout = argc > 1 && std::string_view(argv[1]) == "--printout";
  std::unique_ptr<orrery::Backend> backend;
  Frame frame = mode1 ? graphics_frame() : text_frame();
  frame.generation = 1;
  KeyLog log;
  try {
    backend = orrery::make_window_backend(orrery::settings_from_environment());
    if (printout) {
      backend->show(frame, orrery::Moment::key_request, log);
      backend->printout_delivered("printout appended to " + (std::filesystem::current_path() / "lpt1.txt").string());
    }
    for (;;) {
      backend->show(frame, orrery::Moment::key_request, log);
      backend->wait_for_key(log);
      while (!log.keys.empty()) {
        const KeyPress key = log.keys.front();
        log.keys.pop_front();
        std::printf("%s\n", describe(key).c_str());
        std::fflush(stdout);
        if (key.chars == std::string{'\0', static_cast<char>(orrery::scan::f10)}) {
          backend->show(frame, orrery::Moment::end, log);
          backend->finish(orrery::EndReason::program);
          return 0;
        }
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
    std::fprintf(stderr, "window_probe: %s\n", failure.what());
    return 1;
  }
}
