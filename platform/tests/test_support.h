// A back end that records what the core asks of it, a Runtime built on it,
// the screen as text, and a temporary working folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace orrery::testing {

class RecordingBackend : public Backend {
 public:
  void show(const Frame&, Moment moment, KeySink&) override { moments.push_back(moment); }
  void collect_keys(KeySink&) override { ++collects; }
  // No key will come: the run ends as a key script that has run out would.
  void wait_for_key(KeySink&) override { throw RunEnd{EndReason::keys, {}, 0}; }
  void idle_poll(KeySink&) override { ++idle_polls; }
  void pause(double duration_ms, KeySink&) override { pauses_ms.push_back(duration_ms); }
  void tone(double frequency_hz, double duration_ms, KeySink&) override {
    tones.push_back({frequency_hz, duration_ms});
  }
  void rest(double, KeySink&) override {}
  double now_ms() const override { return 0; }
  double clock_seconds() const override { return clock; }
  void log_event(std::string_view event) override { events.emplace_back(event); }

  std::vector<Moment> moments;
  std::vector<std::string> events;
  std::vector<double> pauses_ms;
  std::vector<std::pair<double, double>> tones;
  int collects = 0;
  int idle_polls = 0;
  double clock = 0;
};

struct TestRun {
  RecordingBackend* backend = nullptr;  // owned by runtime
  std::unique_ptr<Runtime> runtime;
  Runtime& rt() { return *runtime; }
  // Types a text, one key press per character, as a keyboard would.
  void type(const std::string& text);
  void press(const KeyPress& key) { runtime->key_sink().press(key); }
};

TestRun make_run(Settings settings = {}, Text command_text = {});

// Rows first..last of the screen, each cut to the width and with trailing
// blanks removed, one line each.
std::string screen_text(const Frame& frame, int first_row, int last_row);

// Makes a fresh folder, works in it while it lives, and removes it after.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, const std::string& contents) const;
  std::string read(const std::string& name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace orrery::testing
