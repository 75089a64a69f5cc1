// The one interface between the run-time services and a back end. The core
// holds all emulated state and owns the sound output; a back end only shows
// frames, delivers key presses, lets time pass and tells the time.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/failure.h"
#include "platform/base/settings.h"
#include "platform/base/types.h"

namespace orrery {

// Where key presses go: the core's keyboard buffer and key traps.
class KeySink {
 public:
  virtual ~KeySink() = default;
  virtual void press(const KeyPress& key) = 0;
  // Keys delivered but not yet taken by the program: still in the buffer, or
  // trapped and not yet handled.
  virtual std::size_t keys_outstanding() const = 0;
  // Whether a trapped key is waiting for its handler to run.
  virtual bool trap_pending() const { return false; }
};

// What runs on the clock while the program goes on: the notes of background
// music, which start at their own moments. Only a back end whose clock is
// virtual calls it (a real clock needs no help: the sound output keeps time).
class ClockTimer {
 public:
  virtual ~ClockTimer() = default;
  // The next moment at which due() must be called; infinity when none.
  virtual double next_due_ms() const = 0;
  // The clock stands at next_due_ms() (or past it, at the end of a wait).
  virtual void due() = 0;
};

// What cuts the core's waits on files and commands short: a descriptor
// that becomes readable when a signal comes, another that does when the
// user may have asked for the end in the back end's own way (a window's
// events), and what the back end does when either does (throws RunEnd for
// an ending signal or Ctrl-C; paints again after a resize or a continue, and
// lets the wait go on). No descriptor: nothing cuts it short.
struct WaitInterrupt {
  int fd = -1;
  int display_fd = -1;
  std::function<void()> answer;
};

// The moment at which the core hands over a frame.
enum class Moment {
  key_request,  // the program asks for or polls for a key
  event_check,  // the program checks for trapped keys
  pause,        // a counting pause, a tone or music is about to take time
  hand_over,    // the program ends and the next one begins on this back end
  end,          // the run ends
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Show the frame. Called at every key request and event check (with the
  // keys that have arrived already delivered), before anything takes time,
  // at each hand-over and once at the end. A frame whose generation was
  // shown already may be skipped. Script mode takes its snaps here.
  virtual void show(const Frame& frame, Moment moment, KeySink& keys) = 0;

  // Deliver the key presses that have arrived, without waiting.
  virtual void collect_keys(KeySink& keys) = 0;

  // The program waits for a key and the buffer is empty: block until at
  // least one key has been delivered. May end the run (RunEnd).
  virtual void wait_for_key(KeySink& keys) = 0;

  // The program polled and found no key: wait a little, returning as soon
  // as a key comes. Script mode advances its clock by a small step.
  virtual void idle_poll(KeySink& keys) = 0;

  // Let duration_ms pass (a counting pause, or music sounding), delivering
  // keys that arrive.
  virtual void pause(double duration_ms, KeySink& keys) = 0;

  // Let up to duration_ms pass, returning as soon as a trapped key is
  // pending (keys.trap_pending()); the milliseconds that passed. May return
  // earlier still, when the back end wants an event check (script mode: a
  // snap comes due); the caller checks and asks again. The default lets one
  // millisecond pass at a time, so that a back end without a wait of its
  // own acts on a trapped key in time, at the cost of waking that often.
  virtual double wait_for_trap(double duration_ms, KeySink& keys) {
    const double step_ms = duration_ms < 1 ? duration_ms : 1;
    pause(step_ms, keys);
    return step_ms;
  }

  // Milliseconds since the run started.
  virtual double now_ms() const = 0;

  // Seconds past midnight, as the clock shows them now.
  virtual double clock_seconds() const = 0;

  // Whether time is virtual (script mode): it passes only in this back end's
  // waits, nothing sounds in real time, and sound follows this clock. Such a
  // back end stops its clock at each moment the timer names and calls it.
  virtual bool virtual_clock() const { return false; }
  virtual void set_clock_timer(ClockTimer* timer) { (void)timer; }

  // What the core's waits on a printer or a command wait on beside their
  // own descriptors, so that the signals that end a run end them too.
  virtual WaitInterrupt wait_interrupt() { return {}; }

  // An event of the run: "print_open lpt1:", "start_program gomenu".
  virtual void log_event(std::string_view event) { (void)event; }

  // A printer job was delivered: "printout appended to /home/ann/lpt1.txt",
  // "printout handed to 'lp'"; a window says so for a moment.
  virtual void printout_delivered(std::string_view notice) { (void)notice; }

  // A run-time failure ends the run, with this message (the one standard
  // error will show); the last frame and finish follow.
  virtual void report_failure(std::string_view message) { (void)message; }

  // Whether the back end tells the user itself what the run leaves to say:
  // then each program's closing words (where its printouts went, why its
  // music was silent) come to tell() as the program ends, and a failure's
  // message is the one report_failure had, not a line on standard error.
  // Otherwise they go to standard error once the run is over and the
  // display restored.
  virtual bool tells_the_user() const { return false; }
  virtual void tell(std::string_view line) { (void)line; }

  // The reader's sound switch, where the back end keeps one beside the
  // programs (the page's Sound button, kept across visits): on or off, and
  // turned by a program's own switch, so that the two are one. None: each
  // program keeps its own.
  virtual std::optional<bool> sound_switch() const { return std::nullopt; }
  virtual void turn_sound_switch(bool on) { (void)on; }

  // Something else may have written to the display behind the back end's
  // back (a printer command can write to the terminal): paint all of it
  // again.
  virtual void repaint() {}

  // The run ends: the last frame has been shown; restore what was changed.
  virtual void finish(EndReason reason) { (void)reason; }

  // One program ends and the next, named, begins in this process on this
  // back end (an executable that holds several programs), with its command
  // line (what follows its name, "" for none): the last frame of the one has
  // been shown (Moment::hand_over) and the frames of the other follow.
  // Nothing is restored in between: the terminal keeps its modes, a window
  // stays open where it is. finish still comes once, at the end of the last
  // program.
  virtual void hand_over(std::string_view next_program, std::string_view command_line) {
    (void)next_program;
    (void)command_line;
  }

  // Whether starting a program by replacing this process really starts it
  // (false in script mode, where the request only ends the run; a hand-over
  // within the process happens in every mode).
  virtual bool starts_programs() const { return true; }
};

// The back end chosen by ORRERY_DISPLAY (its words in the settings table).
std::unique_ptr<Backend> make_backend(const Settings& settings);

// A run refused before it starts (a setting that cannot be read, a sound
// file that cannot be made), told to the back end ORRERY_DISPLAY names: in
// script mode the dump and the log are emptied and the log says why, so that
// an earlier run's files are never taken for this one's.
void record_refused_start(const std::string& message);

}  // namespace orrery
