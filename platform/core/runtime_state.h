// What a Runtime holds: the back end and sound output it plays on, the
// emulated screen and keyboard, the open files and the random generator.
// Private to the core.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/input_text.h"
#include "platform/core/keyboard.h"
#include "platform/core/output_channel.h"
#include "platform/core/printer.h"
#include "platform/core/random_file.h"
#include "platform/core/random_source.h"
#include "platform/core/run_sound.h"
#include "platform/core/speaker.h"
#include "platform/core/text_screen.h"
#include "platform/runtime.h"

namespace orrery {

struct OpenFile {
  enum class Kind { screen, printer, input, output, random };
  Kind kind = Kind::input;
  Text name;
  std::unique_ptr<InputText> input;
  long long input_length = 0;
  std::unique_ptr<OutputChannel> output;  // disk output or the printer
  std::unique_ptr<RandomFile> random;
  bool created = false;  // a record file found nowhere, made empty here
};

struct Runtime::State {
  std::unique_ptr<Backend> owned_backend;  // empty when the runner owns it
  std::unique_ptr<RunSound> owned_sound;   // after its back end; empty too
  Backend* backend = nullptr;
  RunSound* sound = nullptr;
  // The programs of this executable, which start_program runs in this
  // process: whether a name is one of them.
  std::function<bool(const Text&)> registered_program;
  Settings settings;
  Text command_text;
  TextScreen screen;
  Keyboard keyboard;
  RandomSource random;
  PrinterRecord printer_record;  // before files: the printer jobs refer to it
  std::map<int, OpenFile> files;
  std::vector<Text> after_run;  // the program's lines for standard error once the run is over
  std::unique_ptr<Speaker> speaker;  // after the back end and sound, which it uses

  // The program's start on a back end and sound output.
  void start(Backend& run_backend, RunSound& run_sound, Settings program_settings, Text command);

  // What a key request or an event check begins with: the keys that have
  // come are delivered, then the screen is shown as it stands, so that what
  // the user sees is current before the program waits or looks at the keys.
  void collect_and_show(Moment moment) {
    backend->collect_keys(keyboard);
    backend->show(screen.frame(), moment, keyboard);
  }

  // Before a wait of the program's own: a sound device that has had nothing
  // to play for a while is given back.
  void release_idle_sound() { speaker->release_idle_device(idle_device_release_ms); }
};

}  // namespace orrery
