// Runtime: construction, the text screen, the speaker, time and random
// numbers. The screen's rules live in TextScreen; this file hands calls on.
#include <cmath>
#include <string>

#include "platform/core/runtime_state.h"

namespace orrery {

// Calls on a Runtime are handed to one State object, which holds the screen, keyboard, speaker and
// random generator. Both constructors end in State::start, which has to run before other calls
// because it sets the back end and sound pointers and makes the speaker. Printing and cursor calls
// change only the screen held in memory; the user sees the result when a later step, such as
// pause, passes the frame to the back end.
Runtime::Runtime(std::unique_ptr<Backend> backend, Settings settings, Text command_text)
    : state_(std::make_unique<State>()) {
  state_->owned_backend = std::move(backend);
  state_->owned_sound = std::make_unique<RunSound>(*state_->owned_backend);
  state_->start(*state_->owned_backend, *state_->owned_sound, std::move(settings), std::move(command_text));
}

// The caller keeps ownership here: the owned pointers stay empty, so the back end and sound output
// must outlive this Runtime.
Runtime::Runtime(Backend& backend, RunSound& sound, Settings settings, Text command_text)
    : state_(std::make_unique<State>()) {
  state_->start(backend, sound, std::move(settings), std::move(command_text));
}

void Runtime::State::start(Backend& run_backend, RunSound& run_sound, Settings program_settings, Text command) {
  backend = &run_backend;
  sound = &run_sound;
  settings = std::move(program_settings);
  command_text = std::move(command);
  // The speaker is built from the settings member, so the move into it must come first. The
  // callback captures this, which stays valid because State lives on the heap at a fixed address.
  speaker = std::make_unique<Speaker>(*backend, *sound, settings,
                                      [this] { backend->show(screen.frame(), Moment::pause, keyboard); });
  // Keys due at the start are in the buffer before the program's first step.
  backend->collect_keys(keyboard);
}

// Members are destroyed in reverse order, so the speaker goes before the sound output and back end
// it uses.
Runtime::~Runtime() = default;

const Frame& Runtime::frame() const { return state_->screen.frame(); }

void Runtime::set_width(int columns) { state_->screen.set_width(columns); }
void Runtime::clear_screen() { state_->screen.clear(); }
void Runtime::locate(std::optional<int> row, std::optional<int> col) { state_->screen.locate(row, col); }
void Runtime::set_cursor(bool visible, std::optional<int> start_line, std::optional<int> stop_line) {
  state_->screen.set_cursor(visible, start_line, stop_line);
}
void Runtime::set_color(int foreground, std::optional<int> background, std::optional<int> border) {
  state_->screen.set_color(foreground, background, border);
}
void Runtime::print_text(const Text& text) { state_->screen.print_text(text); }
void Runtime::print_line(const Text& text) {
  state_->screen.print_text(text);
  state_->screen.line_end();
}
void Runtime::print_number(float value) { state_->screen.print_text(number_text(value) + " "); }
void Runtime::tab_to(int column) { state_->screen.tab_to(column); }
void Runtime::skip(int count) { state_->screen.skip(count); }
int Runtime::cursor_row() const { return state_->screen.row(); }
int Runtime::cursor_col() const { return state_->screen.col(); }
int Runtime::screen_char(int row, int col) const { return state_->screen.screen_char(row, col); }
void Runtime::set_text_window(int top_row, int bottom_row) { state_->screen.set_text_window(top_row, bottom_row); }
void Runtime::reset_text_window() { state_->screen.reset_text_window(); }

// The ranges are tested in negated form so that NaN, which fails every comparison, is refused too.
// A bad frequency throws even when ticks is 0.
void Runtime::sound_tone(float frequency_hz, float ticks) {
  // The speaker's timer cannot make tones below 37 Hz.
  if (!(frequency_hz >= 37.0f && frequency_hz <= 32767.0f) || !(ticks >= 0.0f && ticks <= 65535.0f)) {
    throw Failure("illegal function call: sound_tone " + number_text(frequency_hz) + "," + number_text(ticks));
  }
  State& s = *state_;
  // Zero ticks stops the speaker instead of starting a tone.
  if (!(ticks > 0.0f)) {
    s.speaker->stop();
    return;
  }
  // A clock tick is 1/18.2 s.
  s.speaker->tone(static_cast<double>(frequency_hz), static_cast<double>(ticks) * 1000.0 / 18.2, s.keyboard);
}

std::optional<bool> Runtime::kept_sound_switch() const { return state_->backend->sound_switch(); }

void Runtime::turn_kept_sound_switch(bool on) { state_->backend->turn_sound_switch(on); }

void Runtime::play(const Text& music) { state_->speaker->play(music, state_->keyboard); }

void Runtime::pause(int rounds) {
  // Zero or negative rounds return before the frame is shown.
  if (rounds <= 0) return;
  State& s = *state_;
  s.release_idle_sound();
  // The frame is shown before the sleep, so that text just printed is visible during the wait.
  s.backend->show(s.screen.frame(), Moment::pause, s.keyboard);
  s.backend->pause(static_cast<double>(rounds), s.keyboard);
}

float Runtime::clock_seconds() { return static_cast<float>(state_->backend->clock_seconds()); }

void Runtime::seed_random(float seed) { state_->random.seed(seed); }
float Runtime::random_unit() { return state_->random.unit(); }

}  // namespace orrery
