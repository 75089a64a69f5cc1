// The interactive back end for a desktop window: frames painted into the
// 640 x 400 picture and copied out where they changed, keys from SDL's
// events through the key table, and every wait one sleep on the display's
// connection whose timeout is the next blink phase, the end of a pause or
// the moment a title notice goes, so that a waiting program sleeps. The
// sound is the core's, as for every display.
#include "platform/backends/window/window_backend.h"

#include <SDL.h>
#include <errno.h>  // program_invocation_short_name: the title and the screenshots' names
#include <poll.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orrery_module_build.h"
#include "platform/base/adapter_colours.h"
#include "platform/backends/pixel/blink_clock.h"
#include "platform/backends/pixel/pixel_backend.h"
#include "platform/backends/window/png_file.h"
#include "platform/backends/pixel/screen_picture.h"
#include "platform/backends/window/screenshot_place.h"
#include "platform/backends/window/sdl_keys.h"
#include "platform/backends/window/signal_waker.h"
#include "platform/backends/window/window_title.h"
#include "platform/backends/window/window_view.h"
#include "platform/core/interruptible_wait.h"

namespace orrery {
namespace {

// How long a notice stays in the title, and a failure's message in the window.
constexpr double title_notice_ms = 3000;
constexpr double failure_notice_ms = 4000;

class WindowBackend final : public PixelBackend {
 public:
  WindowBackend(PictureAspect aspect, std::string disk_setting) : disk_setting_(std::move(disk_setting)) {
    // The ending signals are ours (the base's signal watch): SDL would turn
    // them into a quit event that cannot tell Ctrl-C in the shell from the
    // window closing.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A program waiting for a key must not keep the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The window's surface straight to the display server (shared memory
    // under X11): SDL would otherwise put a 3D renderer behind it, which
    // redraws the whole window for a blinking cursor and, without a
    // graphics card, starts a rasteriser with a thread per core.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without a display there is nothing to open a window on.
    const bool driver_chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!window_display_named() && !driver_chosen) {
      throw Failure("cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set)");
    }
    // Only the drivers of a desktop, unless the user names another: SDL's
    // own fallbacks (offscreen) show nothing, and its error is then that
    // of the desktop's driver, which says what went wrong.
    const char* x_display = std::getenv("DISPLAY");
    const bool x11 = x_display != nullptr && *x_display != '\0';
    if (!driver_chosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
    // One application to the desktop, whichever program runs: SDL names the
    // window's class after the executable unless told (read when the video
    // starts).
    ::setenv("SDL_VIDEO_X11_WMCLASS", window_class, 1);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", window_class, 1);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::string where;
      if (!driver_chosen) where = x11 ? std::string(" on the display \"") + x_display + "\"" : " on Wayland";
      throw Failure("cannot open a window" + where + ": " + SDL_GetError());
    }
    video_open_ = true;
    try {
      waker_.emplace(signals());
      view_.emplace(title_with({}), aspect);
    } catch (...) {
      close_window();
      throw;
    }
    SDL_StartTextInput();
  }

  ~WindowBackend() override { close_window(); }
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  // A wait on a printer or a command wakes for the signals and for the
  // window's events, among which Ctrl-C and the close button end the run
  // as they do at a wait for a key.
  WaitInterrupt wait_interrupt() override {
    return {signals().wake_fd(), view_ ? view_->connection_fd() : -1, [this] {
              answer_signals();
              end_if_asked();
            }};
  }

  // The window stays open for the next program, which it is named after.
  void hand_over(std::string_view next_program, std::string_view) override {
    name_ = next_program;
    if (view_) view_->set_title(title_with({}));
    title_notice_until_ms_ = forever_ms;
  }

  void printout_delivered(std::string_view notice) override {
    if (view_) show_notice(notice);
  }

  void finish(EndReason reason) override {
    if (reason == EndReason::error && view_ && !failure_message().empty()) show_failure();
    close_window();
  }

 private:
  // Closes the window, so that nothing of it is left when the next program
  // takes over. SDL's video itself stays up until the process ends: quitting
  // it unloads the X libraries, and after that nothing (the leak checker of
  // the sanitizer build included) could name the memory they keep to the
  // end; the process ends or is replaced right after anyway.
  void close_window() noexcept {
    if (!video_open_) return;
    video_open_ = false;
    SDL_StopTextInput();
    view_.reset();
    waker_.reset();
  }

  void present(const std::vector<PictureRect>& damage, int border) override {
    if (view_) view_->present(picture(), damage, border);
  }
  bool out_of_sight() const override { return !view_ || view_->out_of_sight(); }
  bool needs_repaint() const override { return view_ && view_->needs_repaint(); }

  // Paints what has turned, and takes a notice out of the title when its
  // time is up.
  double catch_up(double now) override {
    refresh();
    if (title_notice_until_ms_ <= now) {
      view_->set_title(title_with({}));
      title_notice_until_ms_ = forever_ms;
    }
    return std::min(next_turn_of_shown_ms(now), title_notice_until_ms_);
  }

  // Under X11 the sleep is one poll(2) of the display's connection and the
  // signal pipe: SDL's own wait would read the connection a dozen times on
  // its way to sleep and again on waking, which was most of what a turn of
  // the cursor's blink cost.
  bool sleep_for_events(double timeout_ms) override {
    const int display_fd = view_->connection_fd();
    if (display_fd < 0) {
      // Elsewhere SDL's wait, which the signals' thread wakes; the event
      // stays for the next pump.
      return SDL_WaitEventTimeout(nullptr, poll_timeout_ms(timeout_ms)) == 1;
    }
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE || view_->display_events_read()) return true;
    std::array<pollfd, 2> fds{{{display_fd, POLLIN, 0}, {signals().wake_fd(), POLLIN, 0}}};
    const int ready = ::poll(fds.data(), fds.size(), poll_timeout_ms(timeout_ms));
    if (ready == 0) return false;
    if (ready > 0 && fds[1].revents != 0) answer_signals();
    return true;
  }

  // Looks at the events that have come without taking them: only an end
  // asked for in the window is answered here, everything else waits for
  // the program.
  void end_if_asked() {
    if (!view_) return;
    SDL_PumpEvents();
    std::vector<SDL_Event> events(static_cast<std::size_t>(
        std::max(0, SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT))));
    const int count = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_PEEKEVENT, SDL_FIRSTEVENT,
                                     SDL_LASTEVENT);
    for (int i = 0; i < count; ++i) {
      const SDL_Event& event = events[static_cast<std::size_t>(i)];
      if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
        end_run();
      }
      if (event.type == SDL_KEYDOWN &&
          key_down_action(event.key.keysym.scancode, event.key.keysym.sym, event.key.keysym.mod).kind ==
              KeyAction::Kind::end_run) {
        throw RunEnd{EndReason::signal, "", 128 + SIGINT};
      }
    }
  }

  // Handles every event that has come; the number of keys delivered.
  std::size_t pump(KeySink& keys) override {
    std::size_t delivered = 0;
    SDL_Event event{};
    while (view_ && SDL_PollEvent(&event) == 1) delivered += handle(event, keys);
    return delivered;
  }

  std::size_t handle(const SDL_Event& event, KeySink& keys) {
    if (waker_ && event.type == waker_->event_type()) {
      answer_signals();
      return 0;
    }
    switch (event.type) {
      case SDL_QUIT:
        end_run();
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) end_run();
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN) {
          view_->repaint_all();
          refresh();
        }
        return 0;
      case SDL_KEYDOWN:
        return key_down(event.key, keys);
      case SDL_KEYUP:
        // The text of a press comes before its key goes up.
        swallow_text_ = false;
        return 0;
      case SDL_TEXTINPUT:
        return typed_text(event.text.text, keys);
      default:
        return 0;
    }
  }

  // The window was closed: an orderly end, status 0, unless an ending
  // signal came first.
  [[noreturn]] void end_run() {
    answer_signals();
    throw RunEnd{EndReason::signal, "", 0};
  }

  std::size_t key_down(const SDL_KeyboardEvent& event, KeySink& keys) {
    const KeyAction action = key_down_action(event.keysym.scancode, event.keysym.sym, event.keysym.mod);
    swallow_text_ = action.swallow_text;
    text_scan_code_ = action.kind == KeyAction::Kind::text_follows ? action.scan_code : 0;
    switch (action.kind) {
      case KeyAction::Kind::deliver:
        keys.press(action.key);
        return 1;
      case KeyAction::Kind::end_run:
        throw RunEnd{EndReason::signal, "", 128 + SIGINT};
      case KeyAction::Kind::fullscreen:
        if (event.repeat == 0) view_->toggle_fullscreen();
        return 0;
      case KeyAction::Kind::screenshot:
        if (event.repeat == 0) save_screenshot();
        return 0;
      case KeyAction::Kind::text_follows:
      case KeyAction::Kind::none:
        return 0;
    }
    return 0;
  }

  std::size_t typed_text(const char* text, KeySink& keys) {
    if (swallow_text_) {
      swallow_text_ = false;
      return 0;
    }
    const std::vector<KeyPress> typed = text_keys(text, text_scan_code_, shift_state_of(SDL_GetModState()));
    text_scan_code_ = 0;
    for (const KeyPress& key : typed) keys.press(key);
    return typed.size();
  }

  // The picture as it stands, unscaled; the title says where for a moment.
  void save_screenshot() {
    std::string notice;
    try {
      const std::string name = screenshot_path(name_, disk_setting_);
      write_png(name, picture_width_px, picture_height_px, picture().colours(), adapter_colours);
      notice = "saved " + name;
    } catch (const Failure& failure) {
      notice = std::string("no screenshot: ") + failure.what();
    }
    show_notice(notice);
  }

  // The window's title now, with a notice after it when there is one.
  std::string title_with(std::string_view notice) const {
    return notice.empty() ? window_title(name_) : window_title(name_, notice);
  }

  // The title says it for a moment.
  void show_notice(std::string_view notice) {
    view_->set_title(title_with(notice));
    title_notice_until_ms_ = now_ms() + title_notice_ms;
  }

  // The failure's message over the screen for a moment, or until a key or
  // the window's close button; standard error gets it from the runner.
  void show_failure() noexcept {
    try {
      present_failure();
      view_->set_title(title_with(failure_message()));
      const double until_ms = now_ms() + failure_notice_ms;
      for (double now = now_ms(); now < until_ms; now = now_ms()) {
        SDL_Event event{};
        if (SDL_WaitEventTimeout(&event, poll_timeout_ms(until_ms - now)) != 1) continue;
        // A signal ends the notice too; the run ends as the failure's.
        if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN || (waker_ && event.type == waker_->event_type()) ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
          return;
        }
        if (event.type == SDL_WINDOWEVENT) {
          view_->repaint_all();
          present({}, border_of_shown());
        }
      }
    } catch (...) {
      // The run is ending; the message still goes to standard error.
    }
  }

  std::string name_ = program_invocation_short_name;  // the program's, for the title and the screenshots
  bool video_open_ = false;
  std::optional<SignalWaker> waker_;
  std::optional<WindowView> view_;
  bool swallow_text_ = false;
  std::uint8_t text_scan_code_ = 0;
  double title_notice_until_ms_ = forever_ms;
  std::string disk_setting_;  // where the screenshots do not go
};

}  // namespace

std::unique_ptr<Backend> make_window_backend(const Settings& settings) {
  return std::make_unique<WindowBackend>(
      settings.aspect == Aspect::four_by_three ? PictureAspect::four_by_three : PictureAspect::square, settings.disk);
}

extern "C" const WindowModule orrery_window_module{ORRERY_MODULE_HEADER, &make_window_backend};

}  // namespace orrery
