// What a Runtime holds: the back end, the emulated screen and keyboard, the
// open files and the random generator. Private to the core.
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
  Backend* backend = nullptr;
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
  std::unique_ptr<Speaker> speaker;  // after the back end, which it uses
};

}  // namespace orrery
