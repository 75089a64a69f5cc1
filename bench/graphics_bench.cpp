// Figures for the graphics screen in a terminal (run by bench/graphics).
//
//   orrery_graphics_bench frames sixel|kitty|symbols RESULT_FILE
//     In the terminal it runs in: a page like the picture viewer's is sent
//     whole ten times, then ten times with only a label changed; each time
//     from the start of the draw until the terminal has taken every byte (its
//     answer to a device-attributes query sent after them), and the bytes.
//   orrery_graphics_bench idle
//     The same page through the terminal back end, waiting for a key.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/null/null_backend.h"
#include "platform/backends/terminal/graphics_answers.h"
#include "platform/backends/terminal/graphics_view.h"
#include "platform/backends/terminal/terminal_output.h"
#include "platform/backends/terminal/pixel_picture.h"
#include "platform/backends/terminal/symbol_picture.h"
#include "platform/program_main.h"

namespace {

using orrery::Runtime;
using orrery::Text;

// Nine striped pictures of 88 x 52 with their labels, a header and banners.
void draw_page(Runtime& rt, int label_number) {
  const std::string banner = "Orrery's";
  for (std::size_t i = 0; i < banner.size(); ++i) {
    rt.locate(static_cast<int>(i) + 1, 1);
    rt.print_text(Text(1, banner[i]));
  }
  rt.locate(1, 5);
  rt.print_text("SAMPLE  27 images");
  for (int n = 0; n < 9; ++n) {
    const int x = 32 + 96 * (n % 3);
    const int y = 17 + 64 * (n / 3);
    rt.locate(y / 8, x / 8 + 1);
    rt.print_text(n == 0 ? "Picture " + std::to_string(label_number % 1000) : "Picture " + std::to_string(n + 1));
    std::vector<std::int16_t> image{176, 52};
    for (int i = 0; i < 22 * 52 / 2; ++i) {
      const int row = i / 11;
      image.push_back(static_cast<std::int16_t>(((row + n) % 4 == 0) ? 0x0FF0 : (i % 3 == 0 ? 0x3CC3 : 0x0300)));
    }
    rt.put_image(x, y, image, orrery::image_action::copy);
  }
}

double now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Sends the device-attributes query and reads until its answer: the
// terminal answers in order, so then it has taken everything before.
bool wait_for_terminal() {
  orrery::write_to_terminal("\x1b[c");
  std::string answer;
  for (;;) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, 10'000) <= 0) return false;
    char buffer[256];
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) return false;
    answer.append(buffer, static_cast<std::size_t>(count));
    const std::size_t start = answer.find("\x1b[?");
    if (start != std::string::npos && answer.find('c', start) != std::string::npos) return true;
  }
}

struct Figures {
  std::vector<double> times_ms;
  std::vector<std::size_t> bytes;
};

std::string summary(const char* what, Figures figures) {
  std::sort(figures.times_ms.begin(), figures.times_ms.end());
  std::sort(figures.bytes.begin(), figures.bytes.end());
  char line[256];
  std::snprintf(line, sizeof line, "  %-28s %9zu bytes   median %7.2f ms (min %.2f, max %.2f) over %zu\n", what,
                figures.bytes[figures.bytes.size() / 2], figures.times_ms[figures.times_ms.size() / 2],
                figures.times_ms.front(), figures.times_ms.back(), figures.times_ms.size());
  return line;
}

int frames(const std::string& way, const std::string& result_path) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios raw = saved;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);

  winsize size{};
  ioctl(STDOUT_FILENO, TIOCGWINSZ, &size);
  const orrery::TerminalGeometry geometry =
      orrery::terminal_geometry(size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel, orrery::TerminalAnswers{});
  std::unique_ptr<orrery::PixelPicture> pixels;
  std::unique_ptr<orrery::SymbolPicture> symbols;
  if (way == "symbols") {
    symbols = std::make_unique<orrery::SymbolPicture>(
        orrery::SymbolOptions{true, false, orrery::ColourWay::palette256}, geometry);
  } else {
    pixels = std::make_unique<orrery::PixelPicture>(
        way == "kitty" ? orrery::PictureProtocol::kitty : orrery::PictureProtocol::sixel, geometry);
  }

  Runtime rt(orrery::make_null_backend(), orrery::Settings{});
  rt.set_screen_mode(1);
  draw_page(rt, 1);
  orrery::write_to_terminal("\x1b[?1049h\x1b[?25l\x1b[2J");
  wait_for_terminal();

  const auto send = [&](Figures& figures) {
    const double start_ms = now_ms();
    const std::string bytes = pixels ? pixels->update(rt.frame()) : symbols->update(rt.frame());
    orrery::write_to_terminal(bytes);
    if (!wait_for_terminal()) return false;
    figures.times_ms.push_back(now_ms() - start_ms);
    figures.bytes.push_back(bytes.size());
    return true;
  };
  Figures whole;
  Figures label;
  bool answered = true;
  for (int i = 0; i < 10 && answered; ++i) {
    // A new geometry forgets what the terminal shows: all of it goes again.
    if (pixels) pixels->set_geometry(geometry);
    if (symbols) symbols->set_geometry(geometry);
    answered = send(whole);
  }
  for (int i = 0; i < 10 && answered; ++i) {
    draw_page(rt, 100 + i);
    answered = send(label);
  }
  if (pixels) orrery::write_to_terminal(pixels->remove());
  orrery::write_to_terminal("\x1b[0m\x1b[2J\x1b[?25h\x1b[?1049l");
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);

  std::ofstream out(result_path);
  if (!answered) {
    out << way << ": the terminal did not answer\n";
    return 1;
  }
  char heading[160];
  std::snprintf(heading, sizeof heading, "%s in a terminal of %d x %d cells of %d x %d pixels%s\n", way.c_str(),
                geometry.columns, geometry.rows, geometry.cell_width_px, geometry.cell_height_px,
                pixels ? (" (scale " + std::to_string(pixels->placement().scale) + ")").c_str() : "");
  out << heading << summary("the whole frame", whole) << summary("a frame with a label changed", label);
  return 0;
}

void idle(Runtime& rt) {
  rt.set_screen_mode(1);
  draw_page(rt, 1);
  rt.locate(1, 25);
  rt.print_line("Press a key.");
  rt.wait_key();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "frames" && argc == 4) return frames(argv[2], argv[3]);
  if (mode == "idle") {
    const orrery::Program program{{"orrery_graphics_bench", "a page of the graphics screen, waiting for a key",
                                   "orrery_graphics_bench idle", true}, idle};
    return orrery::run_program(program, argc, argv);
  }
  std::fprintf(stderr, "usage: orrery_graphics_bench frames sixel|kitty|symbols RESULT_FILE | idle\n");
  return 2;
}
