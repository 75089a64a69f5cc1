// A small program of the test suite and the benchmarks: plays music strings
// through the whole run-time, in whatever back end ORRERY_DISPLAY names, and
// reports how long each foreground play took on the wall clock.
//   orrery_music_player STRING|STRING|...
// Each string between bars is one play. With ORRERY_PLAYER_REPORT set, that
// file gets "pid N" first, then one line a play: "play MS" (wall-clock
// milliseconds), and with SDL's disk driver "device MS" too: how much the
// device had played since it opened, by the samples in its file, when play
// returned. Then the program waits for a key until Esc, or with
// ORRERY_PLAYER_WAIT=poll polls for one, or with ORRERY_PLAYER_WAIT=pause
// pauses with event checks until a trapped Esc.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/program_main.h"

namespace {

using orrery::Runtime;
using orrery::Text;

// The disk driver writes each buffer it plays, 4-byte samples at 48,000 a
// second: the length of its file is the device's clock.
double device_ms() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const char* file = std::getenv("SDL_DISKAUDIOFILE");
  struct stat info {};
  if (driver == nullptr || std::string(driver) != "disk" || file == nullptr || ::stat(file, &info) != 0) return -1;
  return static_cast<double>(info.st_size) / 4 / 48.0;
}

void play_all(Runtime& rt) {
  rt.clear_screen();
  rt.locate(1, 1);
  rt.print_text("Orrery music player");
  const Text strings = rt.command_line();
  const char* report_path = std::getenv("ORRERY_PLAYER_REPORT");
  std::FILE* report = report_path != nullptr ? std::fopen(report_path, "we") : nullptr;
  if (report != nullptr) std::fprintf(report, "pid %ld\n", static_cast<long>(::getpid()));
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = strings.find('|', start);
    const Text music = strings.substr(start, bar == Text::npos ? Text::npos : bar - start);
    const auto before = std::chrono::steady_clock::now();
    rt.play(music);
    const auto after = std::chrono::steady_clock::now();
    if (report != nullptr) {
      std::fprintf(report, "play %.1f\n", std::chrono::duration<double, std::milli>(after - before).count());
      if (const double played_ms = device_ms(); played_ms >= 0) std::fprintf(report, "device %.1f\n", played_ms);
      std::fflush(report);
    }
    if (bar == Text::npos) break;
    start = bar + 1;
  }
  if (report != nullptr) std::fclose(report);
  rt.locate(2, 1);
  rt.print_text("played");
  const char* wait = std::getenv("ORRERY_PLAYER_WAIT");
  const std::string way = wait != nullptr ? wait : "";
  if (way == "pause") {
    rt.define_key_trap(1, 0, 1);  // Esc
    rt.on_key(1, [&rt] { rt.end_program(); });
    rt.key_trap_on(1);
    for (;;) rt.pause_checking_events(500);
  }
  while ((way == "poll" ? rt.poll_key() : rt.wait_key()) != "\x1b") {
  }
}

}  // namespace

int main(int argc, char** argv) {
  const orrery::Program program{{"orrery_music_player", "plays music strings (for tests and benchmarks)",
                                 "orrery_music_player STRING|STRING|...", true}, play_all};
  return orrery::run_program(program, argc, argv);
}
