// The interactive back end for a terminal: frames through ncurses, keys read
// from standard input and decoded here, and every wait a poll(2) on the
// input and the signal pipe, so that a waiting program uses no CPU.
#include "platform/backends/real_time_backend.h"
#include "platform/backends/terminal/terminal_backend.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/backends/adapter/blink_clock.h"
#include "platform/backends/terminal/graphics_view.h"
#include "platform/backends/terminal/key_decoder.h"
#include "platform/backends/terminal/ncurses_wide.h"
#include "platform/backends/terminal/signal_watch.h"
#include "platform/backends/terminal/terminal_capabilities.h"
#include "platform/backends/terminal/terminal_output.h"
#include "platform/backends/terminal/terminal_screen.h"
#include "platform/core/interruptible_wait.h"

namespace orrery {
namespace {

// Terminals send the bytes of one key together; a lone ESC that nothing
// follows within this time is the Esc key.
constexpr double escape_delay_ms = 25;


bool locale_writes_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  const std::string name = codeset != nullptr ? codeset : "";
  return name == "UTF-8" || name == "utf8";
}

// Only the character type is taken from the environment: the numbers and
// texts of the programs must not change with the user's locale.
bool choose_utf8_locale() {
  std::setlocale(LC_CTYPE, "");
  if (locale_writes_utf8()) return true;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && locale_writes_utf8()) return true;
  std::setlocale(LC_CTYPE, "");
  return false;
}

class TerminalBackend;
TerminalBackend* active_terminal = nullptr;
std::terminate_handler previous_terminate = nullptr;

void restore_at_exit();

[[noreturn]] void restore_and_terminate();

class TerminalBackend final : public RealTimeBackend {
 public:
  explicit TerminalBackend(const Settings& settings) {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
      throw Failure("the terminal back end needs a terminal (use ORRERY_DISPLAY=headless)");
    }
    utf8_ = choose_utf8_locale();
    tcgetattr(STDIN_FILENO, &saved_modes_);
    // The handlers are in place before ncurses starts, so that it leaves
    // these signals to us.
    signals_.emplace();
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
      signals_.reset();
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
      signals_.reset();
      throw unusable_terminal("it cannot place the cursor (use " + std::string(other_displays) + ")");
    }
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    set_program_modes();
    signals_->prepare_suspend(saved_modes_, leave_screen_bytes());
    termios program_modes{};
    tcgetattr(STDIN_FILENO, &program_modes);
    signals_->prepare_resume(program_modes, capability_bytes({"smcup"}));
    // A wait on a printer or a command answers the same signals as a wait
    // for a key.
    set_wait_interrupt(WaitInterrupt{signals_->wake_fd(), [this] { answer_signals(); }});
    active_terminal = this;
    static bool hooks_set = false;
    if (!hooks_set) {
      std::atexit(restore_at_exit);
      previous_terminate = std::set_terminate(restore_and_terminate);
      hooks_set = true;
    }
    const TerminalCapabilities capabilities = read_terminal_capabilities(settings.colours, utf8_);
    painter_.emplace(capabilities);
    graphics_.emplace(settings.graphics, capabilities, [this](std::string_view typed) {
      decoder_.feed(typed);
      last_input_ms_ = now_ms();
    });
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
    start_or_stop_blink();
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
    if (graphics_) graphics_->finish();
    if (painter_) painter_->leave();
    endwin();
    tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_modes_);
    delscreen(screen_);
    screen_ = nullptr;
    clear_wait_interrupt();
    signals_.reset();
    if (active_terminal == this) active_terminal = nullptr;
  }

 private:
  // ncurses' cbreak mode keeps the signal keys: Ctrl-C must end the program,
  // Ctrl-Z suspend it. Ctrl-S, Ctrl-Q, Ctrl-V and Ctrl-\ are keys for the
  // program instead (Ctrl-\ would otherwise dump core).
  void set_program_modes() {
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) == 0) {
      modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
      modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
      modes.c_cc[VQUIT] = _POSIX_VDISABLE;
      modes.c_cc[VMIN] = 1;
      modes.c_cc[VTIME] = 0;
      tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
    }
    def_prog_mode();
  }

  // What else a person may use when this terminal will not do.
  static constexpr const char* other_displays =
      ORRERY_HAVE_WINDOW ? "ORRERY_DISPLAY=window for a window, or ORRERY_DISPLAY=headless for script mode"
                         : "ORRERY_DISPLAY=headless for script mode";

  static Failure unusable_terminal(const std::string& why) {
    const char* term = std::getenv("TERM");
    return Failure(std::string("cannot use the terminal \"") + (term != nullptr ? term : "") + "\": " + why);
  }
  static Failure unknown_terminal() {
    return unusable_terminal("unknown type (set TERM, or use " + std::string(other_displays) + ")");
  }

  // What leaving the screen sends: normal attributes, the cursor shown in
  // the terminal's default style, out of the full-screen mode.
  static std::string leave_screen_bytes() {
    std::string bytes;
    // DECSCUSR 0, where the terminal takes cursor styles at all.
    if (string_capability("Ss") != nullptr) bytes += "\x1b[0 q";
    return bytes + capability_bytes({"sgr0", "cnorm", "rmcup"});
  }

  // The bytes of terminal capabilities, for a signal handler to send.
  static std::string capability_bytes(std::initializer_list<const char*> names) {
    std::string bytes;
    for (const char* name : names) append_capability(bytes, string_capability(name));
    return bytes;
  }

  void draw() {
    if (screen_ == nullptr) return;
    if (!graphics_->draw(shown_, *painter_)) painter_->draw(shown_, blink_on_ || !blink_timer_running());
    needs_draw_ = false;
  }

  bool blink_timer_running() const { return next_blink_ms_ < forever_ms; }

  // The timer runs only while a blinking cell is on the screen and the
  // terminal cannot blink it itself.
  void start_or_stop_blink() {
    bool any_blinking = false;
    if (shown_.mode == 0 && !painter_->blinks_itself()) {
      for (int row = 1; row <= screen_rows && !any_blinking; ++row) {
        for (int col = 1; col <= shown_.width; ++col) {
          if ((shown_.cell(row, col).attr & 0x80) != 0) {
            any_blinking = true;
            break;
          }
        }
      }
    }
    if (any_blinking && !blink_timer_running()) {
      follow_blink_clock(now_ms());
    } else if (!any_blinking) {
      next_blink_ms_ = forever_ms;
    }
  }

  // The text's blink as the adapter's blink clock has it (the terminal
  // shows its own cursor), so that every back end blinks in step.
  void follow_blink_clock(double now) {
    blink_on_ = phases_at(now).text_on;
    next_blink_ms_ = next_blink_turn_ms(now, false, true);
  }

  // Signals noted since the last call: an ending one ends the run (and goes
  // on doing so until it has ended), a resize or a continue repaints.
  void answer_signals() {
    if (!signals_) return;
    const SignalNotes notes = signals_->take();
    if (notes.end_signal != 0) throw RunEnd{EndReason::signal, "", 128 + notes.end_signal};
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

  // Reads what standard input has without waiting, and hands the decoded
  // keys to the sink. The number of keys delivered.
  std::size_t collect(KeySink& keys) {
    std::array<char, 4096> buffer{};
    for (;;) {
      pollfd input{STDIN_FILENO, POLLIN, 0};
      if (poll(&input, 1, 0) <= 0) break;
      if ((input.revents & POLLIN) == 0) {
        if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) lost_terminal();
        break;
      }
      const ssize_t count = read(STDIN_FILENO, buffer.data(), buffer.size());
      if (count <= 0) {
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) break;
        lost_terminal();
      }
      decoder_.feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
      last_input_ms_ = now_ms();
    }
    if (decoder_.holding() && now_ms() >= last_input_ms_ + escape_delay_ms) decoder_.expire();
    // Keys typed at the small-window notice would move the program on
    // unseen: they are dropped. Ctrl-C, a signal, still ends the run.
    if (painter_->showing_notice()) {
      decoder_.take_keys();
      return 0;
    }
    std::size_t delivered = 0;
    for (const KeyPress& key : decoder_.take_keys()) {
      keys.press(key);
      ++delivered;
    }
    return delivered;
  }

  // The terminal has gone (its window was closed): the same end as a hang-up.
  [[noreturn]] void lost_terminal() { throw RunEnd{EndReason::signal, "", 128 + SIGHUP}; }

  // The one wait of this back end: until the deadline, or until a key has
  // been delivered when until_key is set, or until a trapped key is pending
  // when until_trap is. Sleeps in poll(2) with nothing to wake it but input,
  // a signal, the escape delay or the blink timer.
  void wait_until(double deadline_ms, bool until_key, bool until_trap, KeySink& keys) override {
    for (;;) {
      answer_signals();
      const bool delivered = collect(keys) > 0;
      if ((delivered && until_key) || (until_trap && keys.trap_pending())) return;
      double now = now_ms();
      if (blink_timer_running() && now >= next_blink_ms_) {
        follow_blink_clock(now);
        needs_draw_ = true;
        draw();
      }
      now = now_ms();
      if (now >= deadline_ms) return;
      double wake_ms = deadline_ms;
      if (decoder_.holding()) wake_ms = std::min(wake_ms, last_input_ms_ + escape_delay_ms);
      wake_ms = std::min(wake_ms, next_blink_ms_);
      const int timeout_ms = poll_timeout_ms(wake_ms - now);
      std::array<pollfd, 2> fds{{{STDIN_FILENO, POLLIN, 0}, {signals_ ? signals_->wake_fd() : -1, POLLIN, 0}}};
      poll(fds.data(), fds.size(), timeout_ms);
    }
  }

  SCREEN* screen_ = nullptr;
  termios saved_modes_{};
  bool utf8_ = true;
  std::optional<SignalWatch> signals_;
  std::optional<TerminalScreen> painter_;
  std::optional<GraphicsView> graphics_;
  KeyDecoder decoder_;
  Frame shown_;
  bool has_shown_ = false;
  bool needs_draw_ = false;
  bool blink_on_ = true;
  double next_blink_ms_ = forever_ms;
  double last_input_ms_ = 0;
};

void restore_at_exit() {
  if (active_terminal != nullptr) active_terminal->restore_terminal();
}

void restore_and_terminate() {
  restore_at_exit();
  if (previous_terminate != nullptr) previous_terminate();
  std::abort();
}

}  // namespace

std::unique_ptr<Backend> make_terminal_backend(const Settings& settings) {
  return std::make_unique<TerminalBackend>(settings);
}

}  // namespace orrery
