// A small program for the end-to-end tests of script mode: it shows a known
// screen, reports every key it reads, and answers some keys with the service
// a test wants to watch (tone, music, printer, pause, clock, traps, the ends
// of a run).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/runtime_control.h"
#include "platform/program_main.h"

namespace {

using orrery::File;
using orrery::FileMode;
using orrery::Runtime;
using orrery::Text;

constexpr int key_row = 5;
constexpr int rest_row = 6;  // where the cursor waits between keys

// The character codes of a key: "65", or "0 72" for an extended key.
std::string codes_of(const Text& key) {
  std::string codes;
  for (char c : key) {
    if (!codes.empty()) codes += ' ';
    codes += std::to_string(static_cast<unsigned char>(c));
  }
  return codes;
}

void draw_screen(Runtime& rt) {
  rt.clear_screen();
  rt.locate(1, 1);
  rt.print_text("SCRIPT PROBE");
  rt.locate(2, 1);
  rt.print_text(Text{'\x01', '\x13', '\x7f', '\0', '\xff', '|'});
  rt.locate(3, 1);
  rt.set_color(14, 1);
  rt.print_text("ATTR");
  rt.set_color(7, 0);
  rt.locate(rest_row, 1);
}

void note(Runtime& rt, const std::string& event) { orrery::RuntimeControl(rt).backend().log_event(event); }

void print_job(Runtime& rt) {
  rt.open_file("lpt1:", FileMode::output, File{1});
  rt.write_line(File{1}, "PRINTED \x82 LINE");
  rt.close_file(File{1});
}

// Plays the strings of PROBE_MUSIC, separated by '|', one play each.
void play_music(Runtime& rt) {
  const char* music = std::getenv("PROBE_MUSIC");
  std::string strings = music != nullptr ? music : "";
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = strings.find('|', start);
    rt.play(strings.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
}

void run_probe(Runtime& rt) {
  draw_screen(rt);
  bool poll_mode = false;
  for (;;) {
    rt.check_events();
    Text key;
    if (poll_mode) {
      while ((key = rt.poll_key()).empty()) rt.check_events();
    } else {
      key = rt.wait_key();
    }
    note(rt, std::string(poll_mode ? "read poll " : "read wait ") + codes_of(key));
    rt.locate(key_row, 1);
    rt.print_text("KEY " + codes_of(key) + "      ");
    rt.locate(rest_row, 1);

    switch (key[0]) {
      case 'p': poll_mode = !poll_mode; break;
      case 'w':
        rt.set_width(40);
        draw_screen(rt);
        break;
      case 't': rt.sound_tone(440, 4); break;
      case 'm': play_music(rt); break;
      case 'T': std::raise(SIGTERM); break;  // ends the run as a kill would
      case 'l':
        // The screen is shown first, so that a test sees when the job starts.
        rt.check_events();
        print_job(rt);
        break;
      case 'd': rt.pause(250); break;
      case 'c': {
        char text[32] = {};
        std::snprintf(text, sizeof text, "clock %.3f", static_cast<double>(rt.clock_seconds()));
        note(rt, text);
        break;
      }
      case 'k':
        rt.define_key_trap(1, 0, 59);  // F1
        rt.on_key(1, [&rt] { note(rt, "trap F1"); });
        rt.key_trap_on(1);
        break;
      case 'g': rt.start_program("GOMENU");
      case 'q': rt.end_program();
      case 'f': rt.open_file("MISSING.DAT", FileMode::input, File{2}); break;
      case 'L':
        // Never asks for a key again: only the hour's limit ends the run.
        for (;;) rt.pause(60'000);
      default: break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const orrery::Program program{{"script_probe", "shows a known screen and reports keys (for tests)",
                                 "script_probe", false}, run_probe};
  return orrery::run_program(program, argc, argv);
}
