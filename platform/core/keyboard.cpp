// Keyboard buffer and key traps. The buffer holds far more than anyone types
// ahead; beyond that, keys are dropped with one bell, as a full keyboard
// buffer always did.
#include "platform/core/keyboard.h"

#include <cstdint>
#include <string>
#include <utility>

#include "platform/base/failure.h"

namespace orrery {

namespace {
// Scroll Lock, Num Lock, Caps Lock and Insert in the shift state.
constexpr std::uint8_t lock_bits = 0xF0;
}  // namespace

void Keyboard::press(const KeyPress& key) {
  for (Trap& t : traps_) {
    // The lock keys count only for a trap that names one, so that a trap for
    // a plain key takes it whatever the lock keys are.
    const std::uint8_t state = (t.shift_state & lock_bits) != 0
                                   ? key.shift_state
                                   : static_cast<std::uint8_t>(key.shift_state & ~lock_bits);
    if (t.defined && t.enabled && key.scan_code == t.scan_code && state == t.shift_state) {
      ++t.pending;
      return;
    }
  }
  if (key.chars.empty()) return;
  if (buffer_.size() >= buffer_limit) {
    if (!dropping_) bell_due_ = true;
    dropping_ = true;
    return;
  }
  buffer_.push_back(key.chars);
}

bool Keyboard::take_bell() { return std::exchange(bell_due_, false); }

void Keyboard::note_taken() {
  if (buffer_.empty()) dropping_ = false;
}

std::size_t Keyboard::keys_outstanding() const {
  std::size_t count = buffer_.size();
  for (const Trap& t : traps_) count += t.pending;
  return count;
}

bool Keyboard::trap_pending() const {
  for (const Trap& t : traps_)
    if (t.pending != 0) return true;
  return false;
}

Text Keyboard::take_key() {
  if (buffer_.empty()) return {};
  Text key = std::move(buffer_.front());
  buffer_.pop_front();
  note_taken();
  return key;
}

std::optional<char> Keyboard::take_char() {
  if (buffer_.empty()) return std::nullopt;
  Text& front = buffer_.front();
  const char ch = front.front();
  if (front.size() > 1) {
    front.erase(0, 1);
  } else {
    buffer_.pop_front();
    note_taken();
  }
  return ch;
}

Keyboard::Trap& Keyboard::trap(int slot, const char* call) {
  if (slot < 1 || slot > trap_slots) {
    throw Failure(std::string("illegal function call: ") + call + " " + std::to_string(slot));
  }
  return traps_.at(static_cast<std::size_t>(slot - 1));
}

void Keyboard::define_trap(int slot, int shift_state, int scan_code) {
  if (shift_state < 0 || shift_state > 255 || scan_code < 0 || scan_code > 255) {
    throw Failure("illegal function call: define_key_trap " + std::to_string(slot) + ", " +
                  std::to_string(shift_state) + ", " + std::to_string(scan_code));
  }
  Trap& t = trap(slot, "define_key_trap");
  t.defined = true;
  t.shift_state = static_cast<std::uint8_t>(shift_state);
  t.scan_code = static_cast<std::uint8_t>(scan_code);
}

void Keyboard::set_trap_enabled(int slot, bool enabled) {
  Trap& t = trap(slot, enabled ? "key_trap_on" : "key_trap_off");
  t.enabled = enabled;
  if (!enabled) t.pending = 0;
}

void Keyboard::set_handler(int slot, std::function<void()> handler) { trap(slot, "on_key").handler = std::move(handler); }

bool Keyboard::run_pending_traps() {
  bool ran = false;
  for (Trap& t : traps_) {
    if (t.pending == 0) continue;
    t.pending = 0;
    // A copy, so that a handler may replace its own slot's handler safely.
    const std::function<void()> handler = t.handler;
    if (handler) {
      ran = true;
      handler();
    }
  }
  return ran;
}

}  // namespace orrery
