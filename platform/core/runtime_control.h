// What the program runner does with a Runtime that a program never does:
// hand its last frame and keyboard to the back end, silence the speaker and
// close the files at the end, collect what the user is told afterwards, and
// name the programs that start_program runs in this process. Private to the
// platform (the runner and the platform's own tests).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/sound/sound_output.h"

namespace orrery {

class RuntimeControl {
 public:
  explicit RuntimeControl(Runtime& runtime) : runtime_(runtime) {}

  // The Runtime of the program that takes over from another on the same
  // back end, with the sound output that one handed on (take_sound).
  static std::unique_ptr<Runtime> next_runtime(Backend& backend, Settings settings, Text command_text,
                                               std::unique_ptr<SoundOutput> sound);

  Backend& backend();
  KeySink& key_sink();
  const Settings& settings() const;

  // The programs that start_program hands over to in this process, and that
  // program_exists therefore finds: whether a name is one of them.
  void set_registered_programs(std::function<bool(const Text&)> registered);

  // The run ends: the speaker falls silent at once and a sound file is
  // completed; why the music was silent, if it was, for the end of the run.
  void close_speaker();
  // Or, when the next program takes over: silence at once, and the sound
  // output handed on unclosed (null when none is open).
  std::unique_ptr<SoundOutput> take_sound();
  std::string speaker_notice() const;
  // What became of the run's printer jobs, a line each ("the printout was
  // appended to lpt1.txt"), for the user once the run is over.
  std::vector<std::string> printer_report() const;
  // The program's own lines (say_after_run).
  std::vector<std::string> after_run() const;

 private:
  Runtime& runtime_;
};

}  // namespace orrery
