// The web back end: frames painted into the shared 640 x 400 picture and put
// on the page's canvas where they changed; every wait one suspension point
// (an awaited promise that a key, the browser's navigation or the timer
// resolves), so that a waiting program costs the page nothing; blink and
// cursor as in the window; a failure painted on the screen, for the page's
// dialog after the run.
#include "platform/backends/web/web_backend.h"

#include <emscripten.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/adapter_colours.h"
#include "platform/backends/pixel/blink_clock.h"
#include "platform/backends/pixel/pixel_backend.h"
#include "platform/backends/pixel/screen_picture.h"
#include "platform/backends/web/screen_text.h"
#include "platform/backends/web/web_keys.h"

namespace orrery {
namespace {

// Resolves when a key or a navigation has come, or after timeout_ms
// (infinity: no timer at all).
EM_ASYNC_JS(void, web_wait, (double timeout_ms), { await Module.orrery.wait(timeout_ms); });

// The oldest key event not yet taken: its KeyboardEvent.code and .key into
// the buffers, its modifiers as the result (1 Shift, 2 Ctrl, 4 Alt, 8 AltGr,
// 16 Num Lock), or -1 when none is waiting.
EM_JS(int, web_take_key, (char* code, int code_size, char* key, int key_size), {
  const event = Module.orrery.takeKey();
  if (!event) return -1;
  stringToUTF8(event.code, code, code_size);
  stringToUTF8(event.key, key, key_size);
  return (event.shift ? 1 : 0) | (event.ctrl ? 2 : 0) | (event.alt ? 4 : 0) | (event.altGraph ? 8 : 0) |
         (event.numLock ? 16 : 0);
});

// The program that the browser's Back or address asks for, into the buffer;
// 0 when none.
EM_JS(int, web_take_navigation, (char* command, int size), {
  const wanted = Module.orrery.takeNavigation();
  if (wanted === null) return 0;
  stringToUTF8(wanted, command, size);
  return 1;
});

// Copies a region of the RGBA picture to the canvas; the border colour
// goes round it.
EM_JS(void, web_present, (const std::uint8_t* rgba, int x, int y, int width, int height, int border), {
  Module.orrery.present(HEAPU8.subarray(rgba, rgba + 640 * 400 * 4), x, y, width, height, border);
});

EM_JS(void, web_key_delivered, (const char* chars, int size, int scan_code, int shift_state), {
  Module.orrery.keyDelivered(Array.from(HEAPU8.subarray(chars, chars + size)), scan_code, shift_state);
});

// The screen's text for the page's reader: the rows joined by newlines, and
// each row's selection as two columns [from, to) (-1 for none).
EM_JS(void, web_screen_text, (const char* rows, const int* selections, int count), {
  Module.orrery.screenText(UTF8ToString(rows).split('\n'), Array.from(HEAP32.subarray(selections >> 2, (selections >> 2) + count)));
});

// A line for the reader beside the screen for a moment.
EM_JS(void, web_tell, (const char* text), { Module.orrery.tell(UTF8ToString(text)); });

// The page's files are written to the browser's storage.
EM_JS(void, web_keep_files, (), { Module.orrery.keepFiles(); });

// The page learns which program runs now: its address, the browser's
// history, the controls that depend on it.
EM_JS(void, web_program_started, (const char* command, const char* name),
      { Module.orrery.programStarted(UTF8ToString(command), UTF8ToString(name)); });

// The folder the program of that name is to run in, into the buffer.
EM_JS(void, web_program_folder, (const char* name, char* folder, int size),
      { stringToUTF8(Module.orrery.programFolder(UTF8ToString(name)), folder, size); });

// The page's Sound button, which carols' Space turns too.
EM_JS(int, web_sound_switch, (), { return Module.orrery.soundSwitch() ? 1 : 0; });
EM_JS(void, web_turn_sound_switch, (int on), { Module.orrery.turnSoundSwitch(on !== 0); });

class WebBackend final : public PixelBackend {
 public:
  WebBackend() : rgba_(static_cast<std::size_t>(picture_width_px * picture_height_px * 4), 255) {}

  void log_event(std::string_view event) override {
    constexpr std::string_view print_failed_prefix = "print_failed ";
    // The program tells a printer failure in its own words; why it failed
    // the page says beside the screen.
    if (event.substr(0, print_failed_prefix.size()) == print_failed_prefix) {
      web_tell(std::string(event.substr(print_failed_prefix.size())).c_str());
    }
  }

  // The page stays as it is for the next program; its address and history
  // follow.
  void hand_over(std::string_view next_program, std::string_view command_line) override {
    web_keep_files();
    // Back in the menu, the mark is on the program left, however it was
    // started: from the menu, a link or a change of address.
    if (next_program != "gomenu") {
      ::setenv(setting_entry(Setting::menu_mark).name, std::string(next_program).c_str(), 1);
    }
    std::string command(next_program);
    if (!command_line.empty()) command += " " + std::string(command_line);
    page_program_started(command, std::string(next_program));
  }

  // The failure stays on the screen for the page's dialog, which follows
  // the run.
  void finish(EndReason reason) override {
    web_keep_files();
    if (reason == EndReason::error) present_failure();
  }

  // The page says beside the screen what a program's end leaves to say, as
  // it ends; a failure it shows on the screen and in its dialog.
  bool tells_the_user() const override { return true; }
  void tell(std::string_view line) override { web_tell(std::string(line).c_str()); }
  std::optional<bool> sound_switch() const override { return web_sound_switch() != 0; }
  void turn_sound_switch(bool on) override { web_turn_sound_switch(on ? 1 : 0); }

  // The page holds every program it can start; it starts no others.
  bool starts_programs() const override { return false; }

 private:
  // A program waiting for the reader has closed what it wrote.
  void reader_turn() override { web_keep_files(); }

  double catch_up(double now) override {
    refresh();
    return next_turn_of_shown_ms(now);
  }

  bool sleep_for_events(double timeout_ms) override {
    web_wait(timeout_ms);
    return true;
  }

  // Delivers the keys that have come; the browser's Back or address ends the
  // run for the program it names.
  std::size_t pump(KeySink& keys) override {
    std::array<char, 256> wanted{};
    if (web_take_navigation(wanted.data(), static_cast<int>(wanted.size())) != 0) {
      throw RunEnd{EndReason::started, wanted.data(), 0};
    }
    std::size_t delivered = 0;
    std::array<char, 64> code{};
    std::array<char, 64> key{};
    for (;;) {
      const int modifiers = web_take_key(code.data(), static_cast<int>(code.size()), key.data(), static_cast<int>(key.size()));
      if (modifiers < 0) return delivered;
      const WebModifiers held{(modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0, (modifiers & 8) != 0,
                              (modifiers & 16) != 0};
      const std::optional<KeyPress> press = web_key_press(code.data(), key.data(), held);
      if (!press) continue;
      web_key_delivered(press->chars.data(), static_cast<int>(press->chars.size()), press->scan_code, press->shift_state);
      keys.press(*press);
      ++delivered;
    }
  }

  void present(const std::vector<PictureRect>& damage, int border) override {
    for (const PictureRect& rect : damage) {
      for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
          const RgbColour colour = adapter_colours[picture().at(x, y) & 15];
          const auto at = static_cast<std::size_t>((y * picture_width_px + x) * 4);
          rgba_[at] = colour.red;
          rgba_[at + 1] = colour.green;
          rgba_[at + 2] = colour.blue;
        }
      }
      web_present(rgba_.data(), rect.x, rect.y, rect.width, rect.height, border);
    }
    if (damage.empty() && border != shown_border_) web_present(rgba_.data(), 0, 0, 0, 0, border);
    shown_border_ = border;
    if (!damage.empty()) tell_screen_text();
  }

  // The page's reader follows the screen's text, told only when it changed.
  void tell_screen_text() {
    ScreenText text = screen_text(shown_frame());
    if (text == told_text_) return;
    told_text_ = std::move(text);
    std::string rows;
    std::array<int, screen_rows * 2> selections{};
    for (std::size_t row = 0; row < told_text_.size(); ++row) {
      rows += (row == 0 ? "" : "\n") + told_text_[row].text;
      selections[row * 2] = told_text_[row].selected_from;
      selections[row * 2 + 1] = told_text_[row].selected_to;
    }
    web_screen_text(rows.c_str(), selections.data(), static_cast<int>(selections.size()));
  }

  std::vector<std::uint8_t> rgba_;
  int shown_border_ = -1;
  ScreenText told_text_;
};

}  // namespace

std::unique_ptr<Backend> make_web_backend(const Settings& settings) {
  (void)settings;
  return std::make_unique<WebBackend>();
}

void page_program_started(const std::string& command, const std::string& name) {
  web_program_started(command.c_str(), name.c_str());
  // The program runs in the folder the page gives it: the reader's files,
  // the reader's own quizzes, or a quiz that a link brought.
  std::array<char, 1024> folder{};
  web_program_folder(name.c_str(), folder.data(), static_cast<int>(folder.size()));
  if (folder[0] != '\0') ::chdir(folder.data());
}

}  // namespace orrery
