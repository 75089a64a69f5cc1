// The settings of a run, all from the environment so that a program started
// by start_program inherits them. Each one is declared once, in the table
// below: its name, its default, the values it takes and its line of --help;
// the reader, --help, the menu and the printer take them from there.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace orrery {

enum class Setting {
  display,
  keys,
  dump,
  log,
  clock,
  printer,
  printer_timeout,
  menu,
  menu_mark,
  disk,
  sound,
  volume,
  colours,
  graphics,
  aspect,
};

struct SettingEntry {
  Setting setting;
  const char* name;           // the environment variable
  const char* default_value;  // what an unset setting is taken as; "" for nothing
  const char* values;         // what it takes, as --help and a refusal say it; for a choice,
                              // its words, where one ending in ":PATH" stands for that prefix and a path
  const char* help;           // what it is for
  double low = 0;             // seconds and whole numbers: the range
  double high = 0;
  bool low_included = true;
  bool high_included = true;
};

inline constexpr SettingEntry setting_table[] = {
    {Setting::display, "ORRERY_DISPLAY", "auto", "auto, terminal, window or headless",
     "where it shows: auto is the terminal, else a window"},
    {Setting::keys, "ORRERY_KEYS", "", "a file", "script mode: the key script to type"},
    {Setting::dump, "ORRERY_DUMP", "", "a file",
     "script mode: the file that receives screen dumps"},
    {Setting::log, "ORRERY_LOG", "", "a file",
     "script mode: the file that receives the event log"},
    {Setting::clock, "ORRERY_CLOCK", "0",
     "a number of seconds past midnight, below 86400", "script mode: the clock's time at the start", 0, 86'400,
     true, false},
    {Setting::printer, "ORRERY_PRINTER", "lpt1.txt", "a file, or |command",
     "where printouts go: a file, or a command for each job"},
    {Setting::printer_timeout, "ORRERY_PRINTER_TIMEOUT", "10",
     "a number of seconds above 0, at most 3600", "how long a printer may keep the program waiting", 0, 3600,
     false, true},
    {Setting::menu, "ORRERY_MENU", "", "a command",
     "the command that the menu program GOMENU stands for"},
    {Setting::menu_mark, "ORRERY_MENU_MARK", "", "a program's name",
     "where the menu's mark starts (the menu sets it)"},
    {Setting::disk, "ORRERY_DISK", "", "a folder (by default the disk beside the programs)",
     "the sample disk, for input files not found here"},
    {Setting::sound, "ORRERY_SOUND", "auto", "auto, off or wav:PATH",
     "the sound: the device, none, or a WAV file"},
    {Setting::volume, "ORRERY_VOLUME", "50", "a whole number from 0 to 100",
     "the loudness of the sound", 0, 100},
    {Setting::colours, "ORRERY_COLORS", "auto", "truecolor, 256, 16 or auto",
     "the terminal's colours"},
    {Setting::graphics, "ORRERY_GRAPHICS", "auto", "auto, sixel, kitty or symbols",
     "the terminal's way to show the graphics screen"},
    {Setting::aspect, "ORRERY_ASPECT", "square", "square or 4:3",
     "the window's picture: square pixels, or a monitor's 4:3"},
};

constexpr const SettingEntry& setting_entry(Setting setting) {
  return setting_table[static_cast<std::size_t>(setting)];
}

// A default written as a number in the table ("10", "50").
constexpr double setting_default_number(Setting setting) {
  double value = 0;
  for (const char* ch = setting_entry(setting).default_value; *ch != '\0'; ++ch) value = value * 10 + (*ch - '0');
  return value;
}

struct Settings {
  std::string display = setting_entry(Setting::display).default_value;
  std::string keys_path;  // script mode
  std::string dump_path;  // script mode
  std::string log_path;   // script mode
  double clock_start_seconds = setting_default_number(Setting::clock);  // script mode
  std::string printer = setting_entry(Setting::printer).default_value;  // a file, or "|command"
  double printer_timeout_ms = 1000 * setting_default_number(Setting::printer_timeout);
  std::string menu;  // the command that replaces GOMENU
  std::string disk;  // folder of the sample disk
  std::string sound = setting_entry(Setting::sound).default_value;
  int volume = static_cast<int>(setting_default_number(Setting::volume));
  std::string colours = setting_entry(Setting::colours).default_value;
  std::string graphics = setting_entry(Setting::graphics).default_value;
  std::string aspect = setting_entry(Setting::aspect).default_value;
};

// Reads the settings from the environment; a setting that is not set keeps
// its default. A value that its entry does not allow (a malformed or
// out-of-range number, an unknown word) is a Failure that says what it takes.
Settings settings_from_environment();

// The settings' part of --help: a line or two for each entry of the table.
void print_settings_help(std::FILE* out);

}  // namespace orrery
