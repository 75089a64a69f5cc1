// Figures for pictures and picture libraries, each beside its floor (run
// by bench/pictures). All but list run in this process, without a terminal.
//
//   orrery_pictures_bench sixel DISK     clipview's three SAMPLE pages as sixel:
//                                        the CPU of encoding them, the bytes
//                                        sent (each page whole, every pixel
//                                        set) beside a minimal encoding of
//                                        the pixels that changed
//   orrery_pictures_bench kitty DISK     the same pages as kitty pictures: the
//                                        bytes sent beside a PNG of the page,
//                                        and the CPU of each page
//   orrery_pictures_bench symbols DISK   the first page as symbols: its CPU
//   orrery_pictures_bench page DISK      clipview's reading and drawing of a page,
//                                        beside the same reads and copies in C
//   orrery_pictures_bench first-screen DISK BIN
//                                        clipview SAMPLE's first page as symbols
//                                        on a pseudo-terminal of 80 x 25, beside
//                                        the menu's first screen: the time from
//                                        the start until the screen's last
//                                        words are written, and the CPU until
//                                        then
//   orrery_pictures_bench list CLIPLIB FLOOR
//                                        cliplib list of a full library, beside
//                                        FLOOR (orrery_list_floor), which reads
//                                        its names file once and prints them
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "clipview/clipview.h"
#include "platform/backends/null/null_backend.h"
#include "platform/backends/terminal/graphics_colours.h"
#include "platform/backends/terminal/pixel_picture.h"
#include "platform/backends/terminal/sixel_encoder.h"
#include "platform/backends/terminal/symbol_picture.h"
#include "platform/backends/window/png_file.h"
#include "platform/fonts/font.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using orrery::Runtime;

double cpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);  // every thread's, ended ones too
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double wall_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Where a page's nine pictures and their labels lie.
int picture_x(int n) { return 32 + 96 * (n % 3); }
int picture_y(int n) { return 17 + 64 * (n / 3); }
int label_y(int n) { return (picture_y(n) + 4) / 8 * 8 - 8; }

// The viewer on the disk's SAMPLE library, with its table made and its
// files open, as at the start of its first page.
struct Viewer {
  Runtime rt;
  clipview::Clipview view{rt};
  explicit Viewer(const std::string& disk) : rt(orrery::make_null_backend(), settings(disk)) {
    rt.set_screen_mode(1);
    view.build_double_table();
    view.image_buffer[0] = 2 * clipview::picture_width_px;
    view.image_buffer[1] = clipview::picture_height_px;
    view.base_name = "SAMPLE";
    view.open_library();
  }
  static orrery::Settings settings(const std::string& disk) {
    orrery::Settings s;
    s.disk = disk;
    return s;
  }
  // The nine pictures of a page and their labels, as the viewer draws them.
  void page(int number) {
    if (number > 0) {  // as the viewer clears a page after its key
      rt.draw_line(176, 0, 319, 7, 0);
      rt.draw_line(32, 8, 319, 199, 0);
    }
    for (int n = 0; n < 9; ++n) {
      const int x = picture_x(n);
      const int y = picture_y(n);
      const orrery::Text name = view.read_next_picture();
      rt.locate((y + 4) / 8, x / 8 + 1);
      rt.print_line(name.substr(0, clipview::label_bytes));
      rt.put_image(x, y, view.image_buffer, orrery::image_action::copy);
    }
  }
  // The prompt at the end of a page, where the viewer waits.
  void prompt() {
    rt.locate(1, 25);
    rt.print_line("Press a key.");
  }
};

int sixel(const std::string& disk) {
  Viewer viewer(disk);
  const orrery::TerminalGeometry geometry{80, 25, 10, 20};
  orrery::PixelPicture picture(orrery::PictureProtocol::sixel, geometry);
  double cpu = 0;
  double wall = 0;
  // What the terminal shows: the cleared screen, all black, at first.
  std::vector<std::uint8_t> before(static_cast<std::size_t>(orrery::graphics_width_px) * orrery::graphics_height_px);
  std::printf("clipview's SAMPLE pages as sixel, scale %d:\n", picture.placement().scale);
  for (int page = 0; page < 3; ++page) {
    viewer.page(page);
    viewer.prompt();
    const double cpu0 = cpu_ms();
    const double wall0 = wall_ms();
    const std::string sent = picture.update(viewer.rt.frame());
    cpu += cpu_ms() - cpu0;
    wall += wall_ms() - wall0;
    const orrery::Frame& frame = viewer.rt.frame();
    const int scale = picture.placement().scale;
    // The floor: only the pixels that differ from the page before (from
    // the cleared screen for the first), as one image over it, which only a
    // terminal that keeps an earlier image under a later one would show.
    const std::string floor = orrery::encode_sixel(
        orrery::SixelPixels{frame.pixels, orrery::graphics_width_px, orrery::graphics_height_px, scale}, before, 0, 0,
        orrery::graphics_width_px * scale, orrery::graphics_height_px * scale);
    before = frame.pixels;
    std::printf("  page %d  %8zu bytes sent; its changes minimally encoded %8zu (%.2fx)\n", page + 1, sent.size(),
                floor.size(), static_cast<double>(sent.size()) / static_cast<double>(floor.size()));
  }
  std::printf("  three pages: %.1f ms of CPU (all threads), %.1f ms of wall time\n", cpu, wall);
  return 0;
}

// Each of the three pages sent as a kitty picture, beside a PNG of the
// page (the window's screenshot writer, its palette of the four colours);
// the CPU of each page over several rounds, a fresh picture each.
int kitty(const std::string& disk) {
  constexpr int rounds = 7;
  constexpr int pages = 3;
  std::vector<double> cpu[pages];
  std::size_t sent[pages] = {};
  std::size_t png[pages] = {};
  for (int round = 0; round < rounds; ++round) {
    Viewer viewer(disk);
    orrery::PixelPicture picture(orrery::PictureProtocol::kitty, orrery::TerminalGeometry{80, 25, 10, 20});
    for (int page = 0; page < pages; ++page) {
      viewer.page(page);
      viewer.prompt();
      const double cpu0 = cpu_ms();
      sent[page] = picture.update(viewer.rt.frame()).size();
      cpu[page].push_back(cpu_ms() - cpu0);
      if (round > 0) continue;
      std::vector<orrery::RgbColour> palette;
      for (int colour = 0; colour < 4; ++colour) {
        const orrery::Rgb& rgb = orrery::graphics_rgb(colour);
        palette.push_back({rgb.red, rgb.green, rgb.blue});
      }
      const fs::path file = fs::temp_directory_path() / ("orrery-bench-page-" + std::to_string(getpid()) + ".png");
      orrery::write_png(file.string(), orrery::graphics_width_px, orrery::graphics_height_px, viewer.rt.frame().pixels,
                        palette);
      png[page] = static_cast<std::size_t>(fs::file_size(file));
      fs::remove(file);
    }
  }
  std::printf("clipview's SAMPLE pages as kitty pictures (CPU min / median / max of %d rounds):\n", rounds);
  for (int page = 0; page < pages; ++page) {
    std::sort(cpu[page].begin(), cpu[page].end());
    std::printf("  page %d  %8zu bytes sent; a PNG of the page %6zu (%.2fx); %.2f / %.2f / %.2f ms of CPU\n",
                page + 1, sent[page], png[page], static_cast<double>(sent[page]) / static_cast<double>(png[page]),
                cpu[page].front(), median(cpu[page]), cpu[page].back());
  }
  return 0;
}

int symbols(const std::string& disk) {
  Viewer viewer(disk);
  viewer.page(0);
  viewer.prompt();
  const double cpu0 = cpu_ms();
  const double wall0 = wall_ms();
  orrery::SymbolPicture picture(orrery::SymbolOptions{true, false, orrery::ColourWay::palette256},
                                orrery::TerminalGeometry{80, 25, 10, 20});
  const std::string sent = picture.update(viewer.rt.frame());
  std::printf("clipview's first SAMPLE page as symbols (80 x 25): %.1f ms of CPU (all threads), %.1f ms of wall "
              "time, %zu bytes\n",
              cpu_ms() - cpu0, wall_ms() - wall0, sent.size());
  return 0;
}

// The pixels of a byte as memory holds them, for the floor: eight of a
// glyph row (text colour 3 on 0) and four of a picture byte.
struct FloorTables {
  std::uint8_t glyph_row[256][8];
  std::uint8_t picture_byte[256][4];
  FloorTables() {
    for (int v = 0; v < 256; ++v) {
      for (int p = 0; p < 8; ++p) glyph_row[v][p] = static_cast<std::uint8_t>(((v >> (7 - p)) & 1) * 3);
      for (int p = 0; p < 4; ++p) picture_byte[v][p] = static_cast<std::uint8_t>((v >> (6 - 2 * p)) & 3);
    }
  }
};

// The floor of a page: the same reads (one for each record, at its place),
// the doubling table, the unpacking into the screen's pixels and the glyphs
// of the labels, in plain C with a lookup table for each; or, without a
// screen, the reads alone. It draws into the caller's screen, which is then
// compared with the viewer's: so the copies cannot be dropped as unused,
// and the floor is seen to do the page's work.
double page_floor_ms(const std::string& disk, const std::array<std::int16_t, 256>& table, std::uint8_t* screen) {
  static const FloorTables tables;
  const int names = open((fs::path(disk) / "SAMPLE.NAM").c_str(), O_RDONLY);
  const int pictures = open((fs::path(disk) / "SAMPLE.DAT").c_str(), O_RDONLY);
  if (names < 0 || pictures < 0) return -1;
  const double start = wall_ms();
  for (int n = 0; n < 9; ++n) {
    unsigned char name[16];
    unsigned char record[572];
    std::int16_t words[572];
    if (pread(names, name, sizeof name, 16 * n) != sizeof name) break;
    if (pread(pictures, record, sizeof record, 572 * n) != sizeof record) break;
    if (screen == nullptr) continue;
    const int x = picture_x(n);
    const int y = picture_y(n);
    for (int c = 0; c < 11; ++c) {
      const auto glyph = orrery::glyph_8x8(name[c]);
      for (int gy = 0; gy < 8; ++gy) {
        std::memcpy(screen + (label_y(n) + gy) * 320 + x + 8 * c, tables.glyph_row[glyph[static_cast<std::size_t>(gy)]], 8);
      }
    }
    for (int i = 0; i < 572; ++i) words[i] = table[record[i]];
    const auto* bytes = reinterpret_cast<const unsigned char*>(words);
    for (int dy = 0; dy < 52; ++dy)
      for (int k = 0; k < 22; ++k) std::memcpy(screen + (y + dy) * 320 + x + 4 * k, tables.picture_byte[bytes[dy * 22 + k]], 4);
  }
  const double took = wall_ms() - start;
  close(names);
  close(pictures);
  return took;
}

// Whether the floor's screen shows the page's labels and pictures as the
// viewer's frame does.
bool same_page(const orrery::Frame& frame, const std::vector<std::uint8_t>& screen) {
  const auto same_box = [&](int x, int y, int width, int height) {
    for (int row = y; row < y + height; ++row) {
      const auto at = static_cast<std::ptrdiff_t>(row * 320 + x);
      if (!std::equal(screen.begin() + at, screen.begin() + at + width, frame.pixels.begin() + at)) return false;
    }
    return true;
  };
  for (int n = 0; n < 9; ++n) {
    if (!same_box(picture_x(n), label_y(n), 8 * clipview::label_bytes, 8) ||
        !same_box(picture_x(n), picture_y(n), clipview::picture_width_px, clipview::picture_height_px)) {
      return false;
    }
  }
  return true;
}

int page(const std::string& disk) {
  std::vector<double> viewer_ms;
  std::vector<double> floor_ms;
  std::vector<double> reads_ms;
  std::vector<std::uint8_t> floor_screen(orrery::graphics_width_px * orrery::graphics_height_px);
  // One viewer, its library opened again before each page (not timed),
  // as the floor's files are opened outside its time.
  Viewer viewer(disk);
  for (int run = 0; run < 300; ++run) {
    viewer.rt.close_file(orrery::File{1});
    viewer.rt.close_file(orrery::File{2});
    viewer.view.open_library();
    const double start = wall_ms();
    viewer.page(0);
    viewer_ms.push_back(wall_ms() - start);
    floor_ms.push_back(page_floor_ms(disk, viewer.view.double_table, floor_screen.data()));
    reads_ms.push_back(page_floor_ms(disk, viewer.view.double_table, nullptr));
  }
  if (!same_page(viewer.rt.frame(), floor_screen)) {
    std::fprintf(stderr, "orrery_pictures_bench: the floor's page differs from the viewer's\n");
    return 1;
  }
  const double v = median(viewer_ms);
  const double f = median(floor_ms);
  const double r = median(reads_ms);
  std::printf("clipview's page (nine records read, their labels and pictures drawn): %.4f ms; the same reads and "
              "copies in C %.4f ms (%.1fx), the same pixels; the reads alone %.4f ms (%.1fx)\n",
              v, f, v / f, r, v / r);
  return 0;
}

// A program's CPU (user and system) and wall time, its output thrown away.
struct Run {
  double cpu_ms;
  double wall_ms;
};

Run run_quietly(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const auto& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const double start = wall_ms();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return {-1, -1};
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double wall = wall_ms() - start;
  posix_spawn_file_actions_destroy(&actions);
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  return {ms(usage.ru_utime) + ms(usage.ru_stime), wall};
}

int list(const std::string& cliplib, const std::string& floor) {
  const fs::path folder = fs::temp_directory_path() / ("orrery-pictures-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  {
    std::ofstream names(folder / "FULL.NAM", std::ios::binary);
    std::ofstream pictures(folder / "FULL.DAT", std::ios::binary);
    const std::string picture(572, '\x55');
    for (int k = 1; k <= 32767; ++k) {
      std::string name = "PICTURE " + std::to_string(k);
      name.resize(16, ' ');
      names << name;
      pictures << picture;
    }
  }
  const std::string base = (folder / "FULL").string();
  std::vector<double> tool_ms;
  std::vector<double> floor_ms;
  for (int run = 0; run < 7; ++run) {
    tool_ms.push_back(run_quietly({cliplib, "list", base}).wall_ms);
    floor_ms.push_back(run_quietly({floor, base + ".NAM"}).wall_ms);
  }
  fs::remove_all(folder);
  const double t = median(tool_ms);
  const double f = median(floor_ms);
  std::printf("cliplib list of 32767 names: %.1f ms; reading the names file once and printing them in C %.1f ms "
              "(%.1fx)\n",
              t, f, t / f);
  return 0;
}

}  // namespace

// A program started on a pseudo-terminal of 80 x 25, read until its output
// holds the marker: the wall time from the start and the program's CPU
// until then, in ms; -1 for both when the marker did not come in 10 s.
struct FirstScreen {
  double wall_ms = -1;
  double cpu_ms = -1;
};

FirstScreen first_screen(const std::vector<std::string>& words, const std::vector<std::string>& settings,
                         const std::string& marker) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int terminal = -1;
  const double start = wall_ms();
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
  if (pid < 0) return {};
  if (pid == 0) {
    for (const std::string& setting : settings) putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv;
    for (const auto& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  clockid_t clock = 0;
  const bool has_clock = clock_getcpuclockid(pid, &clock) == 0;
  std::string output;
  FirstScreen result;
  while (output.find(marker) == std::string::npos) {
    pollfd in{terminal, POLLIN, 0};
    if (poll(&in, 1, 10'000) <= 0) break;
    char buffer[65536];
    const ssize_t count = read(terminal, buffer, sizeof buffer);
    if (count <= 0) break;
    output.append(buffer, static_cast<std::size_t>(count));
  }
  if (output.find(marker) != std::string::npos) {
    result.wall_ms = wall_ms() - start;
    timespec used{};
    if (has_clock && clock_gettime(clock, &used) == 0)
      result.cpu_ms = static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(terminal);
  return result;
}

int first_screens(const std::string& disk, const std::string& bin) {
  constexpr int rounds = 7;
  std::vector<std::string> terminal = {"TERM=xterm-256color", "LANG=C.UTF-8", "ORRERY_DISPLAY=terminal"};
  terminal.push_back("ORRERY_DISK=" + disk);
  std::vector<std::string> symbols = terminal;
  symbols.push_back("ORRERY_GRAPHICS=symbols");
  const struct {
    const char* name;
    std::vector<std::string> words;
    const std::vector<std::string>& settings;
    const char* marker;
  } programs[] = {
      {"clipview SAMPLE, its first page as symbols", {bin + "/clipview", "SAMPLE"}, symbols, "Press a key."},
      {"gomenu, a text program's first screen", {bin + "/gomenu"}, terminal, "Esc: leave to the system"},
  };
  std::vector<double> wall[2];
  std::vector<double> cpu[2];
  for (int round = 0; round < rounds; ++round) {
    for (int k = 0; k < 2; ++k) {
      const FirstScreen shown = first_screen(programs[k].words, programs[k].settings, programs[k].marker);
      if (shown.wall_ms < 0) {
        std::fprintf(stderr, "%s: the first screen did not show\n", programs[k].name);
        return 1;
      }
      wall[k].push_back(shown.wall_ms);
      cpu[k].push_back(shown.cpu_ms);
    }
  }
  std::printf("First screen on a pseudo-terminal of 80 x 25 (min / median / max of %d rounds):\n", rounds);
  for (int k = 0; k < 2; ++k) {
    std::sort(wall[k].begin(), wall[k].end());
    std::sort(cpu[k].begin(), cpu[k].end());
    std::printf("  %-44s %5.1f / %5.1f / %5.1f ms; CPU %4.1f / %4.1f / %4.1f ms\n", programs[k].name, wall[k].front(),
                median(wall[k]), wall[k].back(), cpu[k].front(), median(cpu[k]), cpu[k].back());
  }
  return 0;
}

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (argc == 3 && mode == "sixel") return sixel(argv[2]);
  if (argc == 3 && mode == "kitty") return kitty(argv[2]);
  if (argc == 3 && mode == "symbols") return symbols(argv[2]);
  if (argc == 3 && mode == "page") return page(argv[2]);
  if (argc == 4 && mode == "first-screen") return first_screens(argv[2], argv[3]);
  if (argc == 4 && mode == "list") return list(argv[2], argv[3]);
  std::fprintf(stderr, "usage: orrery_pictures_bench sixel|kitty|symbols|page DISK | first-screen DISK BIN | list CLIPLIB FLOOR\n");
  return 2;
}
