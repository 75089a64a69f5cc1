// The settings of a run, all from the environment so that a program started
// by start_program inherits them. Each one is declared once, in the table
// below: its name, its default, the values it takes and its line of --help;
// the reader, --help, the menu and the printer take them from there.
#pragma once

#include <cstddef>
#include <cstdio>
#include <span>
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

// How a setting's text is read.
enum class SettingForm {
  text,     // taken as it is: a file, a command, a name
  seconds,  // a whole or decimal number of seconds within the range
  whole,    // a whole number within the range
  choice,   // one of the words
};

// The ways of the settings that are a choice, each in the order of its
// words in the table.
enum class Display { automatic, terminal, window, headless, null };
enum class SoundWay { automatic, off, wav };
enum class Colours { truecolor, palette256, palette16, automatic };
enum class Graphics { automatic, sixel, kitty, symbols };
enum class Aspect { square, four_by_three };

// A choice's words. A word ending in ':' stands for itself followed by a
// path, as in "wav:music.wav"; --help writes it with PATH after it.
inline constexpr const char* display_words[] = {"auto", "terminal", "window", "headless", "null"};
inline constexpr const char* sound_words[] = {"auto", "off", "wav:"};
inline constexpr const char* colour_words[] = {"truecolor", "256", "16", "auto"};
inline constexpr const char* graphics_words[] = {"auto", "sixel", "kitty", "symbols"};
inline constexpr const char* aspect_words[] = {"square", "4:3"};

struct SettingEntry {
  Setting setting;
  const char* name;           // the environment variable
  const char* default_value;  // what an unset setting is taken as; "" for nothing
  SettingForm form = SettingForm::text;
  const char* values = "";                 // what it takes, as --help and a refusal say it; a choice's from its words
  std::span<const char* const> words = {};  // a choice's
  const char* help = "";                    // what it is for
  double low = 0;                           // seconds and whole numbers: the range
  double high = 0;
  bool low_included = true;
  bool high_included = true;
  bool from_address = false;  // a web page's address may give it: ?KEY=VALUE, KEY the name after ORRERY_ in small letters
};

inline constexpr SettingEntry setting_table[] = {
    {.setting = Setting::display, .name = "ORRERY_DISPLAY", .default_value = "auto", .form = SettingForm::choice,
     .words = display_words,
     .help = "where it shows: auto is the terminal, else a window; headless is script mode; null shows nothing "
             "and ends at the first wait for a key"},
    {.setting = Setting::keys, .name = "ORRERY_KEYS", .default_value = "", .values = "a file",
     .help = "script mode: the key script to type"},
    {.setting = Setting::dump, .name = "ORRERY_DUMP", .default_value = "", .values = "a file",
     .help = "script mode: the file that receives screen dumps"},
    {.setting = Setting::log, .name = "ORRERY_LOG", .default_value = "", .values = "a file",
     .help = "script mode: the file that receives the event log"},
    {.setting = Setting::clock, .name = "ORRERY_CLOCK", .default_value = "0", .form = SettingForm::seconds,
     .values = "a number of seconds past midnight, below 86400", .help = "script mode: the clock's time at the start",
     .low = 0, .high = 86'400, .high_included = false},
    {.setting = Setting::printer, .name = "ORRERY_PRINTER", .default_value = "lpt1.txt", .values = "a file, or |command",
     .help = "where printouts go: a file, or a command for each job", .from_address = true},
    {.setting = Setting::printer_timeout, .name = "ORRERY_PRINTER_TIMEOUT", .default_value = "10",
     .form = SettingForm::seconds, .values = "a number of seconds above 0, at most 3600",
     .help = "how long a printer may keep the program waiting", .low = 0, .high = 3600, .low_included = false},
    {.setting = Setting::menu, .name = "ORRERY_MENU", .default_value = "", .values = "a command",
     .help = "the command that the menu program GOMENU stands for"},
    {.setting = Setting::menu_mark, .name = "ORRERY_MENU_MARK", .default_value = "", .values = "a program's name",
     .help = "where the menu's mark starts (the menu sets it)"},
    {.setting = Setting::disk, .name = "ORRERY_DISK", .default_value = "",
     .values = "a folder (by default the disk beside the programs)",
     .help = "the sample disk, for input files not found here"},
    {.setting = Setting::sound, .name = "ORRERY_SOUND", .default_value = "auto", .form = SettingForm::choice,
     .words = sound_words, .help = "the sound: the device, none, or a WAV file", .from_address = true},
    {.setting = Setting::volume, .name = "ORRERY_VOLUME", .default_value = "50", .form = SettingForm::whole,
     .values = "a whole number from 0 to 100", .help = "the loudness of the sound", .low = 0, .high = 100,
     .from_address = true},
    {.setting = Setting::colours, .name = "ORRERY_COLORS", .default_value = "auto", .form = SettingForm::choice,
     .words = colour_words, .help = "the terminal's colours"},
    {.setting = Setting::graphics, .name = "ORRERY_GRAPHICS", .default_value = "auto", .form = SettingForm::choice,
     .words = graphics_words, .help = "the terminal's way to show the graphics screen"},
    {.setting = Setting::aspect, .name = "ORRERY_ASPECT", .default_value = "square", .form = SettingForm::choice,
     .words = aspect_words, .help = "the window's picture: square pixels, or a monitor's 4:3"},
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

// A choice's default: the way whose word the table gives as the default.
template <typename Way>
constexpr Way setting_default_way(Setting setting) {
  const SettingEntry& entry = setting_entry(setting);
  for (std::size_t i = 0; i < entry.words.size(); ++i) {
    if (std::string_view(entry.words[i]) == entry.default_value) return static_cast<Way>(i);
  }
  throw "a choice's default is one of its words";
}

struct SoundSetting {
  SoundWay way = setting_default_way<SoundWay>(Setting::sound);
  std::string wav_path;  // for SoundWay::wav
};

struct Settings {
  Display display = setting_default_way<Display>(Setting::display);
  std::string keys_path;  // script mode
  std::string dump_path;  // script mode
  std::string log_path;   // script mode
  double clock_start_seconds = setting_default_number(Setting::clock);  // script mode
  std::string printer = setting_entry(Setting::printer).default_value;  // a file, or "|command"
  double printer_timeout_ms = 1000 * setting_default_number(Setting::printer_timeout);
  std::string menu;  // the command that replaces GOMENU
  std::string disk;  // folder of the sample disk
  SoundSetting sound;
  int volume = static_cast<int>(setting_default_number(Setting::volume));
  Colours colours = setting_default_way<Colours>(Setting::colours);
  Graphics graphics = setting_default_way<Graphics>(Setting::graphics);
  Aspect aspect = setting_default_way<Aspect>(Setting::aspect);
};

// What a value that its entry does not allow does to the reading.
enum class Refusals {
  thrown,       // a Failure that says what the setting takes
  left_unread,  // the setting keeps its default: for recording why a run was refused
};

// Reads the settings from the environment; a setting that is not set keeps
// its default. A value that its entry does not allow (a malformed or
// out-of-range number, an unknown word) is refused: "NAME must be VALUES,
// not 'TEXT'".
Settings settings_from_environment(Refusals refusals = Refusals::thrown);

// One setting's text in the environment, "" where it is not set (set but
// empty counts as not set): for the readers of a single setting, the menu's
// mark and a tool's disk.
std::string setting_text(Setting setting);

// Reads text as the setting's value into its place in settings; false, with
// the refusal's message in why, for a value that the setting does not take.
bool read_setting_text(Settings& settings, Setting setting, const std::string& text, std::string& why);

// What a setting takes, as --help and a refusal say it: for a choice, its
// words ("auto, off or wav:PATH").
std::string setting_values(const SettingEntry& entry);

// The settings' part of --help: a line or two for each entry of the table.
void print_settings_help(std::FILE* out);

}  // namespace orrery
