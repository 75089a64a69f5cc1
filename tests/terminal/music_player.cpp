// A small program of the test suite and the benchmarks: plays music strings
// through the whole run-time, in whatever back end ORRERY_DISPLAY names, and
// reports how long each foreground play took on the wall clock.
//   orrery_music_player STRING|STRING|...
// Each string between bars is one play. With ORRERY_PLAYER_REPORT set, one
// line a play goes to that file: "play MS" (wall-clock milliseconds). Then
// the program waits for a key; Esc ends it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/program_main.h"

namespace {

using orrery::Runtime;
using orrery::Text;

void play_all(Runtime& rt) {
  rt.clear_screen();
  rt.locate(1, 1);
  rt.print_text("Orrery music player");
  const Text strings = rt.command_line();
  const char* report_path = std::getenv("ORRERY_PLAYER_REPORT");
  std::FILE* report = report_path != nullptr ? std::fopen(report_path, "we") : nullptr;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = strings.find('|', start);
    const Text music = strings.substr(start, bar == Text::npos ? Text::npos : bar - start);
    const auto before = std::chrono::steady_clock::now();
    rt.play(music);
    const auto after = std::chrono::steady_clock::now();
    if (report != nullptr) {
      std::fprintf(report, "play %.1f\n", std::chrono::duration<double, std::milli>(after - before).count());
      std::fflush(report);
    }
    if (bar == Text::npos) break;
    start = bar + 1;
  }
  if (report != nullptr) std::fclose(report);
  rt.locate(2, 1);
  rt.print_text("played");
  while (rt.wait_key() != "\x1b") {
  }
}

}  // namespace

int main(int argc, char** argv) {
  const orrery::ProgramInfo info{"orrery_music_player", "plays music strings (for tests and benchmarks)",
                                 "orrery_music_player STRING|STRING|...", true};
  return orrery::run_program(info, argc, argv, play_all);
}
