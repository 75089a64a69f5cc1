// The keyboard buffer and the key traps. Key presses arrive from the back end
// through KeySink; a trapped key is noted at once and never enters the buffer.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

#include "platform/backend.h"

namespace orrery {

class Keyboard : public KeySink {
 public:
  static constexpr int trap_slots = 25;

  void press(const KeyPress& key) override;
  std::size_t keys_outstanding() const override;
  bool trap_pending() const override;

  bool empty() const { return buffer_.empty(); }
  // What is left of the key at the front, taken whole; "" when empty.
  Text take_key();
  // One character; the rest of an extended key stays at the front.
  std::optional<char> take_char();

  void define_trap(int slot, int shift_state, int scan_code);
  void set_trap_enabled(int slot, bool enabled);
  void set_handler(int slot, std::function<void()> handler);
  // Clears each pending trap in slot order and runs its handler; true when
  // a handler ran.
  bool run_pending_traps();

 private:
  struct Trap {
    bool defined = false;
    bool enabled = false;
    // Presses noted since the handler last ran; it runs once for them all,
    // and each counts as a key outstanding until then.
    std::size_t pending = 0;
    std::uint8_t shift_state = 0;
    std::uint8_t scan_code = 0;
    std::function<void()> handler;
  };
  Trap& trap(int slot, const char* call);

  std::deque<Text> buffer_;
  std::array<Trap, trap_slots> traps_{};
};

}  // namespace orrery
