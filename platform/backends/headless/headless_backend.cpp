// The script-mode back end: keys from the key script, time from the virtual
// clock, snaps and the last screen to the dump file, events to the log.
#include "platform/backends/headless/headless_backend.h"


#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/backends/headless/dump_format.h"
#include "platform/backends/headless/key_script.h"
#include "platform/backends/headless/script_timeline.h"
#include "platform/backends/signal_watch.h"
#include "platform/core/file_names.h"
#include "platform/core/run_files.h"
#include "platform/base/visible_text.h"

namespace orrery {
namespace {

constexpr double seconds_per_day = 86'400;

// A dump or log file. It is opened close-on-exec, so that a printer command
// started during the run does not hold it open.
class OutputFile {
 public:
  OutputFile() = default;
  // Creates or empties the file: each belongs to one run. No path, no file.
  OutputFile(const std::string& path, const char* what) {
    if (path.empty()) return;
    stream_ = std::fopen(path.c_str(), "wbe");
    if (stream_ == nullptr) {
      throw Failure(std::string("cannot create ") + what + " " + path + ": " + std::strerror(errno));
    }
  }
  ~OutputFile() { close(); }
  OutputFile(OutputFile&& other) noexcept
      : stream_(std::exchange(other.stream_, nullptr)), error_(std::exchange(other.error_, 0)) {}
  OutputFile& operator=(OutputFile&&) = delete;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool is_open() const { return stream_ != nullptr; }

  // Written through at once, so that what a run leaves is on file whatever
  // way it ends. False when the file could not take it; the first such
  // failure is kept for the end of the run.
  bool write(std::string_view text) {
    if (stream_ == nullptr) return true;
    const bool written = std::fwrite(text.data(), 1, text.size(), stream_) == text.size() && std::fflush(stream_) == 0;
    if (!written && error_ == 0) error_ = errno != 0 ? errno : EIO;
    return written;
  }

  void close() {
    if (stream_ != nullptr && std::fclose(stream_) != 0 && error_ == 0) error_ = errno != 0 ? errno : EIO;
    stream_ = nullptr;
  }

  // The cause of the first write that failed; 0 when every one succeeded.
  int error() const { return error_; }

 private:
  std::FILE* stream_ = nullptr;
  int error_ = 0;
};

// One event a line, after its virtual time, whatever the event's text holds.
void write_event(OutputFile& log, double time_ms, std::string_view event) {
  if (!log.is_open()) return;
  std::string text(event);
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  log.write(std::to_string(std::llround(time_ms)) + ' ' + text + '\n');
}

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend(const Settings& settings, KeyScript script, OutputFile dump, OutputFile log)
      : timeline_(std::move(script)),
        clock_start_seconds_(settings.clock_start_seconds),
        dump_path_(settings.dump_path),
        log_path_(settings.log_path),
        dump_(std::move(dump)),
        log_(std::move(log)) {
    timeline_.on_waiting([this](const KeySink& keys) {
      if (shown_) take_due_snaps(shown_frame_, keys, true);
    });
  }

  // The timeline holds a callback into this object.
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  void show(const Frame& frame, Moment moment, KeySink& keys) override {
    if (moment != Moment::end) signals_.end_if_ending();
    timeline_.deliver_due(keys);
    if (moment == Moment::pause) return;
    if (moment == Moment::key_request) remember(frame);
    take_due_snaps(frame, keys, moment != Moment::end);
    if (moment == Moment::end) write_dump(frame, false);
  }

  void collect_keys(KeySink& keys) override {
    signals_.end_if_ending();
    timeline_.deliver_due(keys);
  }
  void wait_for_key(KeySink& keys) override {
    signals_.end_if_ending();
    timeline_.wait_for_key(keys);
  }
  void idle_poll(KeySink& keys) override {
    signals_.end_if_ending();
    timeline_.idle_poll(keys);
  }
  void pause(double duration_ms, KeySink& keys) override {
    signals_.end_if_ending();
    timeline_.advance(duration_ms, keys);
  }

  double wait_for_trap(double duration_ms, KeySink& keys) override {
    signals_.end_if_ending();
    const double start_ms = timeline_.now_ms();
    timeline_.advance_until_trap(duration_ms, keys);
    return timeline_.now_ms() - start_ms;
  }

  double now_ms() const override { return timeline_.now_ms(); }
  bool virtual_clock() const override { return true; }

  void set_clock_timer(ClockTimer* timer) override { timeline_.set_timer(timer); }

  double clock_seconds() const override {
    // The clock shows seconds past midnight, so it turns over there.
    const double seconds = std::fmod(clock_start_seconds_ + timeline_.now_ms() / 1000.0, seconds_per_day);
    return seconds < 0 ? seconds + seconds_per_day : seconds;
  }

  // A wait on a printer or a command is in real time even here: the
  // signals that end a run end it too, and the run ends in order.
  WaitInterrupt wait_interrupt() override { return {signals_.wake_fd(), -1, [this] { signals_.take_or_end(); }}; }

  // Never throws: it also records the failure that ends the run.
  void log_event(std::string_view event) override { write_event(log_, timeline_.now_ms(), event); }

  void report_failure(std::string_view message) override { log_event("error " + std::string(message)); }

  // A record that could not be written in full makes the run a failure,
  // never a good run with a bad record.
  void finish(EndReason reason) override {
    log_event(std::string("end ") + end_reason_name(reason));
    dump_.close();
    log_.close();
    if (dump_.error() != 0) throw Failure("cannot write dump file " + visible_text(dump_path_) + ": " + cause_text(dump_.error()));
    if (log_.error() != 0) throw Failure("cannot write event log " + visible_text(log_path_) + ": " + cause_text(log_.error()));
  }

  bool starts_programs() const override { return false; }

 private:
  // A snap that cannot be written is a failure of the run; the last dump
  // is written on the way out, where nothing may be thrown.
  void take_due_snaps(const Frame& frame, const KeySink& keys, bool may_fail) {
    while (timeline_.snap_due(keys)) {
      timeline_.take_snap();
      write_dump(frame, may_fail);
    }
  }

  // The screen the program shows while it waits for a key, for the snaps
  // that come due during the wait. The cells are copied only when they change.
  void remember(const Frame& frame) {
    if (!shown_ || frame.generation != shown_frame_.generation || frame.mode != shown_frame_.mode ||
        frame.width != shown_frame_.width) {
      shown_frame_ = frame;
      shown_ = true;
      return;
    }
    shown_frame_.cursor_row = frame.cursor_row;
    shown_frame_.cursor_col = frame.cursor_col;
    shown_frame_.cursor_visible = frame.cursor_visible;
  }

  void write_dump(const Frame& frame, bool may_fail) {
    ++dumps_written_;
    if (!dump_.is_open()) return;
    if (!dump_.write(dump_block(frame, dumps_written_, timeline_.now_ms())) && may_fail) {
      throw Failure("cannot write dump file " + visible_text(dump_path_) + ": " + cause_text(dump_.error()));
    }
  }

  // Ctrl-C, SIGTERM and SIGHUP end the run in order, at the program's next
  // step: the log gets its end, and a printer command is ended.
  SignalWatch signals_;
  ScriptTimeline timeline_;
  double clock_start_seconds_ = 0;
  std::string dump_path_;
  std::string log_path_;
  OutputFile dump_;
  OutputFile log_;
  int dumps_written_ = 0;
  Frame shown_frame_;
  bool shown_ = false;
};

}  // namespace

void record_refused_run(const Settings& settings, const std::string& message) {
  try {
    if (!names_another_run_file(settings, settings.dump_path, {Setting::dump})) {
      const OutputFile emptied(settings.dump_path, "dump file");
    }
    if (!names_another_run_file(settings, settings.log_path, {Setting::log, Setting::dump})) {
      OutputFile log(settings.log_path, "event log");
      write_event(log, 0, "error " + visible_text(message));
      write_event(log, 0, std::string("end ") + end_reason_name(EndReason::error));
    }
  } catch (const Failure&) {
    // The refusal itself is what the user is told about.
  }
}

std::unique_ptr<Backend> make_headless_backend(const Settings& settings) {
  try {
    refuse_shared_files(settings, true);
  } catch (const Failure& failure) {
    record_refused_run(settings, failure.what());
    throw;
  }
  // The dump and the log are emptied first, so that a run stopped by a faulty
  // key script leaves its own error there rather than the files of a run before.
  OutputFile dump(settings.dump_path, "dump file");
  OutputFile log(settings.log_path, "event log");
  KeyScript script;
  try {
    if (!settings.keys_path.empty()) script = read_key_script(settings.keys_path);
  } catch (const Failure& failure) {
    write_event(log, 0, "error " + visible_text(failure.what()));
    write_event(log, 0, std::string("end ") + end_reason_name(EndReason::error));
    throw;
  }
  return std::make_unique<HeadlessBackend>(settings, std::move(script), std::move(dump), std::move(log));
}

}  // namespace orrery
