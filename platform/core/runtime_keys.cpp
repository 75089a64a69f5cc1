// Runtime: reading keys and handling key traps. Every read first lets the
// back end deliver what has arrived and show the frame, so what the user sees
// is always current when a key is asked for.
#include "platform/core/runtime_state.h"

namespace orrery {

namespace {
constexpr char enter_char = 13;
constexpr char backspace_char = 8;

// The bell of a full keyboard buffer: short and high, unlike any program's
// own sounds.
constexpr double full_buffer_bell_hz = 1000;
constexpr double full_buffer_bell_ms = 100;

// One bell for keys dropped from a full buffer since the last one.
void ring_if_keys_were_dropped(Speaker& speaker, Keyboard& keyboard) {
  if (keyboard.take_bell()) speaker.tone(full_buffer_bell_hz, full_buffer_bell_ms, keyboard);
}
}  // namespace

Text Runtime::poll_key() {
  State& s = *state_;
  s.collect_and_show(Moment::key_request);
  if (s.keyboard.empty()) {
    s.release_idle_sound();
    s.backend->idle_poll(s.keyboard);
  }
  ring_if_keys_were_dropped(*s.speaker, s.keyboard);
  return s.keyboard.take_key();
}

Text Runtime::wait_key() {
  State& s = *state_;
  s.collect_and_show(Moment::key_request);
  if (s.keyboard.empty()) {
    s.speaker->finish_string_end(s.keyboard);
    s.speaker->release_idle_device(0);
  }
  while (s.keyboard.empty()) s.backend->wait_for_key(s.keyboard);
  ring_if_keys_were_dropped(*s.speaker, s.keyboard);
  return Text(1, *s.keyboard.take_char());
}

Text Runtime::input_line(const Text& prompt) {
  TextScreen& screen = state_->screen;
  screen.print_text(prompt);
  Text typed;
  for (;;) {
    const char ch = wait_key().front();
    if (ch == enter_char) {
      screen.line_end();
      return typed;
    }
    if (ch == '\0') {
      (void)wait_key();  // the scan code of an extended key: ignored
    } else if (ch == backspace_char) {
      if (!typed.empty()) {
        typed.pop_back();
        screen.step_left();
        screen.blank_at_cursor();
      }
    } else if (static_cast<unsigned char>(ch) >= 32) {
      typed += ch;
      screen.print_text(Text(1, ch));
    }
  }
}

void Runtime::define_key_trap(int slot, int shift_state, int scan_code) {
  state_->keyboard.define_trap(slot, shift_state, scan_code);
}
void Runtime::key_trap_on(int slot) { state_->keyboard.set_trap_enabled(slot, true); }
void Runtime::key_trap_off(int slot) { state_->keyboard.set_trap_enabled(slot, false); }
void Runtime::on_key(int slot, std::function<void()> handler) { state_->keyboard.set_handler(slot, std::move(handler)); }

void Runtime::check_events() {
  State& s = *state_;
  s.collect_and_show(Moment::event_check);
  ring_if_keys_were_dropped(*s.speaker, s.keyboard);
  s.keyboard.run_pending_traps();
}

}  // namespace orrery
