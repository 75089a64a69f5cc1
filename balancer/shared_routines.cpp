// The small routines every phase shares: title bar, centred line, help box,
// error line and tone, the error report, the prompt to press Enter, pauses
// and clearing rows.
#include <string>

#include "balancer/balancer.h"
#include "balancer/texts.h"

namespace balancer {

void Balancer::title_bar() {
  rt_.clear_screen();
  rt_.set_color(0, 7);
  rt_.reset_text_window();
  rt_.locate(1, 1);
  rt_.print_text(Text(bar_start) + Text(20, ' '));
}

void Balancer::print_centred() {
  const float length = static_cast<float>(state.centre_text.size());
  const float half = (80.0f - length) * 0.5f;
  // A text as wide as the screen starts in column 1.
  const int column = orrery::round_int(half);
  rt_.locate({}, column < 1 ? 1 : column);
  rt_.print_line(state.centre_text);
}

void Balancer::show_help() {
  clear_rows(13, 17);
  rt_.locate(13, 2);
  rt_.print_line(state.help_texts[slot(state.help_number)]);
  rt_.locate(22);
}

void Balancer::error_line() {
  // Every caller stands in column 1 here, so the blanks cover columns 1 to 79.
  rt_.locate(20, 1);
  rt_.print_text(Text(79, ' '));
  buzz();
}

void Balancer::buzz() {
  static constexpr float tones_hz[] = {50.0f, 100.0f, 80.0f};
  for (int round = 0; round < 6; ++round) {
    for (const float tone_hz : tones_hz) rt_.sound_tone(tone_hz, 0.1f);
  }
}

void Balancer::error_report(std::string_view first, std::string_view second) {
  error_line();
  rt_.set_color(0, 7);
  rt_.print_line(Text(first));
  if (!second.empty()) rt_.print_line(Text(second));
  rt_.set_color(7, 0);
}

bool Balancer::empty_amount_choice(const Text& choices) {
  for (;;) {
    state.help_texts[0] = choices;
    state.help_number = 0;
    show_help();
    state.key_pressed = rt_.wait_key();
    if (state.key_pressed == enter_key) return false;
    if (state.key_pressed == esc_key) return true;
    error_line();
  }
}

void Balancer::press_enter_pause() {
  rt_.locate(23, 1);
  rt_.print_text(Text(press_enter_prompt));
  state.key_pressed = rt_.wait_key();
  rt_.print_line();
}

void Balancer::pause_rounds(int rounds) {
  rt_.pause(rounds);
  state.loop_count = static_cast<float>(rounds);
}

void Balancer::clear_rows(int top_row, int bottom_row) {
  rt_.set_text_window(top_row, bottom_row);
  rt_.clear_screen();
  rt_.reset_text_window();
}

void Balancer::ask(float help, float row, float first_col, float end_col, const Text& initial) {
  state.help_number = help;
  state.field_row = row;
  state.field_col = first_col;
  state.field_end = end_col;
  state.field_initial = initial;
  edit_field();
}

}  // namespace balancer
