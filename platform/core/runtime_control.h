// What the program runner does with a Runtime that a program never does:
// hand its last frame and keyboard to the back end, silence the speaker and
// close the files at the program's end, collect what the user is told
// afterwards, and name the programs that start_program runs in this
// process. Private to the platform (the runner and the platform's own tests).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace orrery {

class RuntimeControl {
 public:
  explicit RuntimeControl(Runtime& runtime) : runtime_(runtime) {}

  Backend& backend();
  KeySink& key_sink();
  const Settings& settings() const;

  // The programs that start_program hands over to in this process, and that
  // program_exists therefore finds: whether a name is one of them.
  void set_registered_programs(std::function<bool(const Text&)> registered);

  // The program ends: the speaker falls silent at once, and the sound
  // output stays open for the next program of the run.
  void silence_speaker();
  // The run ends as well: the sound output is closed and a sound file
  // completed.
  void close_speaker();
  // Why the music was silent, if it was, for the end of the run.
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
