// The settings of a run, all from the environment so that a program started
// by start_program inherits them.
#pragma once

#include <optional>
#include <string>

namespace orrery {

struct Settings {
  std::string display = "auto";          // ORRERY_DISPLAY: auto, terminal, window, headless
  std::string keys_path;                  // ORRERY_KEYS: key script (script mode)
  std::string dump_path;                  // ORRERY_DUMP: dump file (script mode)
  std::string log_path;                   // ORRERY_LOG: event log (script mode)
  double clock_start_seconds = 0;         // ORRERY_CLOCK (script mode)
  std::string printer = "lpt1.txt";       // ORRERY_PRINTER: file, or "|command"
  std::string menu;                       // ORRERY_MENU: the command that replaces GOMENU
  std::string disk;                       // ORRERY_DISK: folder of the sample disk
  std::string sound = "auto";             // ORRERY_SOUND: auto, off, or wav:PATH
  int volume = 50;                        // ORRERY_VOLUME: 0-100
  std::string colours = "auto";           // ORRERY_COLORS: auto, truecolor, 256 or 16
  std::string graphics = "auto";          // ORRERY_GRAPHICS: auto, sixel, kitty, symbols
};

// Reads the settings from the environment; a setting that is not set keeps
// its default. A malformed ORRERY_CLOCK, ORRERY_SOUND, ORRERY_VOLUME,
// ORRERY_COLORS or ORRERY_GRAPHICS is a Failure.
Settings settings_from_environment();

}  // namespace orrery
