// The interactive back end for a terminal: it starts and puts back the
// terminal, shows frames through the text painter or the graphics view,
// repaints after a resize or a stop, and sleeps in every wait in one poll(2)
// on the input and the signal pipe, so that a waiting program uses no CPU. The
// locale, the modes, the keys, the blink and the last-resort hooks are in
// files of their own beside it.
#include "platform/backends/real_time_backend.h"
#include "platform/backends/terminal/terminal_backend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "platform/backends/terminal/graphics_view.h"
#include "platform/backends/terminal/ncurses_wide.h"
#include "platform/backends/terminal/terminal_type.h"
#include "platform/backends/terminal/terminal_capabilities.h"
#include "platform/backends/terminal/terminal_hooks.h"
#include "platform/backends/terminal/terminal_input.h"
#include "platform/backends/terminal/terminal_locale.h"
#include "platform/backends/terminal/terminal_modes.h"
#include "platform/backends/terminal/terminal_output.h"
#include "platform/backends/terminal/terminal_screen.h"
#include "platform/backends/terminal/text_blink.h"
#include "platform/core/interruptible_wait.h"

namespace orrery {
namespace {

class TerminalBackend final : public RealTimeBackend {
 public:
  explicit TerminalBackend(const Settings& settings) {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
      throw Failure("the terminal back end needs a terminal (use ORRERY_DISPLAY=headless)");
    }
    utf8_ = choose_utf8_locale();
    tcgetattr(STDIN_FILENO, &saved_modes_);
    if (!terminal_type_known(STDOUT_FILENO)) {
      signals().restore();
      throw unknown_terminal();
    }
    // The handlers are in place (since the base was made) before ncurses
    // starts, so that it leaves these signals to us.
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
      signals().restore();
      throw unknown_terminal();
    }
    set_term(screen_);
    // A terminal that cannot place the cursor (TERM=dumb, a printing
    // terminal) could only show garbage.
    const char* cursor_address = tigetstr("cup");
    if (cursor_address == nullptr || cursor_address == reinterpret_cast<char*>(-1)) {
      endwin();
      tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_modes_);
      delscreen(screen_);
      screen_ = nullptr;
      signals().restore();
      throw unusable_terminal("it cannot place the cursor (use " + std::string(other_displays) + ")");
    }
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    set_program_modes();
    signals().prepare_suspend(saved_modes_, leave_screen_bytes());
    termios program_modes{};
    tcgetattr(STDIN_FILENO, &program_modes);
    signals().prepare_resume(program_modes, capability_bytes({"smcup"}));
    start_terminal_writes(signals().wake_fd(), [this] { return signals().drain(); });
    set_last_resort_restore([this] { restore_terminal(); });
    const TerminalCapabilities capabilities = read_terminal_capabilities(settings.colours, utf8_);
    painter_.emplace(capabilities);
    graphics_.emplace(settings.graphics, capabilities, [this](std::string_view typed) { input_.feed(typed, now_ms()); });
  }

  ~TerminalBackend() override { restore_terminal(); }
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void show(const Frame& frame, Moment moment, KeySink& keys) override {
    if (moment != Moment::end) answer_signals();
    collect(keys);
    if (frame.generation == shown_.generation && has_shown_) {
      if (needs_draw_) draw();
      return;
    }
    shown_ = frame;
    has_shown_ = true;
    blink_.frame_shown(shown_, painter_->blinks_itself(), now_ms());
    draw();
  }

  void collect_keys(KeySink& keys) override {
    answer_signals();
    collect(keys);
  }

  void repaint() override {
    painter_->cursor_unknown();
    fit_to_window();
  }

  void finish(EndReason reason) override {
    (void)reason;
    restore_terminal();
  }

  // Puts the terminal back as it was: called by finish, the destructor, and
  // as a last resort at exit or on terminate.
  void restore_terminal() noexcept {
    if (screen_ == nullptr) return;
    finish_terminal_writes();
    if (graphics_) graphics_->finish();
    if (painter_) painter_->leave();
    // A terminal that stopped reading while those waited: ncurses' own
    // writes would block.
    finish_terminal_writes();
    endwin();
    tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_modes_);
    delscreen(screen_);
    screen_ = nullptr;
    stop_terminal_writes();
    signals().restore();
    set_last_resort_restore({});
  }

 private:
  void draw() {
    if (screen_ == nullptr) return;
    if (!graphics_->draw(shown_, *painter_)) painter_->draw(shown_, blink_.cells_on());
    needs_draw_ = false;
  }

  // A resize or a continue repaints.
  void screen_disturbed(const SignalNotes& notes) override {
    if (notes.continued) {
      // The handlers left the screen and came back to it behind ncurses'
      // back: the program's modes again, and everything painted afresh.
      reset_prog_mode();
      painter_->cursor_unknown();
      fit_to_window();
    } else if (notes.resized) {
      fit_to_window();
    }
  }

  void fit_to_window() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      resizeterm(size.ws_row, size.ws_col);
    }
    painter_->repaint_all();
    graphics_->window_changed();
    needs_draw_ = true;
    if (has_shown_) draw();
  }

  // Hands the keys typed since the last call to the sink; the number of
  // keys delivered.
  std::size_t collect(KeySink& keys) {
    const std::vector<KeyPress> typed = input_.read(now_ms());
    // Keys typed at the small-window notice would move the program on
    // unseen: they are dropped. Ctrl-C, a signal, still ends the run.
    if (painter_->showing_notice()) return 0;
    for (const KeyPress& key : typed) keys.press(key);
    return typed.size();
  }

  // The signals, then the keys typed.
  std::size_t pump(KeySink& keys) override {
    answer_signals();
    return collect(keys);
  }

  // A blink that turned is drawn; what ends a wait besides is a lone Esc's
  // delay and the next turn of the blink.
  double catch_up(double now) override {
    if (blink_.turn(now)) {
      needs_draw_ = true;
      draw();
    }
    return std::min(input_.escape_deadline_ms(), blink_.next_turn_ms());
  }

  // One poll(2) on the input and the signal pipe, with nothing else to wake
  // it. The input is read whatever woke it.
  bool sleep_for_events(double timeout_ms) override {
    std::array<pollfd, 2> fds{{{STDIN_FILENO, POLLIN, 0}, {signals().wake_fd(), POLLIN, 0}}};
    poll(fds.data(), fds.size(), poll_timeout_ms(timeout_ms));
    return true;
  }

  SCREEN* screen_ = nullptr;
  termios saved_modes_{};
  bool utf8_ = true;
  std::optional<TerminalScreen> painter_;
  std::optional<GraphicsView> graphics_;
  TerminalInput input_;
  Frame shown_;
  bool has_shown_ = false;
  bool needs_draw_ = false;
  TextBlink blink_;
};

}  // namespace

std::unique_ptr<Backend> make_terminal_backend(const Settings& settings) {
  return std::make_unique<TerminalBackend>(settings);
}

}  // namespace orrery
