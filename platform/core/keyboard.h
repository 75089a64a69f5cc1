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
  // Far more keys than anyone types ahead (the old keyboard buffer held 15),
  // few enough that a program refusing each with a tenth of a second's
  // buzz works through them within a minute: a paste of a whole file into
  // a field cannot keep the program busy for hours.
  static constexpr std::size_t buffer_limit = 512;

  void press(const KeyPress& key) override;
  std::size_t keys_outstanding() const override;
  bool trap_pending() const override;

  bool empty() const { return buffer_.empty(); }
  // What is left of the key at the front, taken whole; "" when empty.
  Text take_key();
  // One character; the rest of an extended key stays at the front.
  std::optional<char> take_char();
  // True once after keys were dropped from a full buffer: the moment to
  // sound one bell for the whole flood.
  bool take_bell();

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

  void note_taken();

  std::deque<Text> buffer_;
  // Keys are being dropped; the flood ends when the buffer is empty again.
  bool dropping_ = false;
  bool bell_due_ = false;
  std::array<Trap, trap_slots> traps_{};
};

}  // namespace orrery
