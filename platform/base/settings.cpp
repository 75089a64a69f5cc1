// The settings of a run, read from the environment so that a program started
// in place of this one inherits them.
#include "platform/base/settings.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/base/disk_folder.h"
#include "platform/base/executable_folder.h"
#include "platform/base/failure.h"
#include "platform/base/visible_text.h"

namespace orrery {

namespace {

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// A whole or decimal number of seconds: digits with at most one point.
bool is_seconds_text(const std::string& text) {
  bool any_digit = false;
  bool point = false;
  for (const char ch : text) {
    if (ch >= '0' && ch <= '9') {
      any_digit = true;
    } else if (ch == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return any_digit;
}

bool in_range(const SettingEntry& entry, double value) {
  return (entry.low_included ? value >= entry.low : value > entry.low) &&
         (entry.high_included ? value <= entry.high : value < entry.high);
}

// The one refusal of every setting.
[[noreturn]] void refuse(const SettingEntry& entry, const std::string& text) {
  throw Failure(std::string(entry.name) + " must be " + setting_values(entry) + ", not '" + visible_text(text, 40) +
                "'");
}

// A number of seconds, within the entry's range. Anything else, a number
// too long to read included, is refused.
double seconds_setting(const SettingEntry& entry, const std::string& text) {
  if (!is_seconds_text(text)) refuse(entry, text);
  // Read in the "C" locale, so that a point is the decimal point whatever
  // locale a back end has set for the terminal.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  char* end = nullptr;
  errno = 0;
  const double value = strtod_l(text.c_str(), &end, c_locale);
  if (errno == ERANGE || end != text.c_str() + text.size() || !in_range(entry, value)) refuse(entry, text);
  return value;
}

// A whole number, within the entry's range.
int whole_setting(const SettingEntry& entry, const std::string& text) {
  // No more digits than the range's top has, as the number is typed.
  if (text.empty() || text.size() > std::to_string(static_cast<long long>(entry.high)).size()) refuse(entry, text);
  int value = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') refuse(entry, text);
    value = value * 10 + (ch - '0');
  }
  if (!in_range(entry, value)) refuse(entry, text);
  return value;
}

// The way whose word text is, and for a word ending in ':' the path after
// it.
struct Choice {
  std::size_t way = 0;
  std::string path;
};

Choice choice_setting(const SettingEntry& entry, const std::string& text) {
  for (std::size_t way = 0; way < entry.words.size(); ++way) {
    const std::string_view word = entry.words[way];
    if (word.ends_with(':')) {
      if (text.starts_with(word) && text.size() > word.size()) return {way, text.substr(word.size())};
    } else if (text == word) {
      return {way, {}};
    }
  }
  refuse(entry, text);
}

template <typename Way>
Way way_setting(const SettingEntry& entry, const std::string& text) {
  return static_cast<Way>(choice_setting(entry, text).way);
}

// Reads one setting's text into its place in settings.
void read_setting(Settings& settings, const SettingEntry& entry, const std::string& text) {
  switch (entry.setting) {
    case Setting::display: settings.display = way_setting<Display>(entry, text); break;
    case Setting::keys: settings.keys_path = text; break;
    case Setting::dump: settings.dump_path = text; break;
    case Setting::log: settings.log_path = text; break;
    case Setting::clock: settings.clock_start_seconds = seconds_setting(entry, text); break;
    case Setting::printer: settings.printer = text; break;
    case Setting::printer_timeout: settings.printer_timeout_ms = 1000 * seconds_setting(entry, text); break;
    case Setting::menu: settings.menu = text; break;
    case Setting::menu_mark: break;  // the menu's own, read with setting_text
    case Setting::disk: settings.disk = text; break;
    case Setting::sound: {
      Choice choice = choice_setting(entry, text);
      settings.sound = {static_cast<SoundWay>(choice.way), std::move(choice.path)};
      break;
    }
    case Setting::volume: settings.volume = whole_setting(entry, text); break;
    case Setting::colours: settings.colours = way_setting<Colours>(entry, text); break;
    case Setting::graphics: settings.graphics = way_setting<Graphics>(entry, text); break;
    case Setting::aspect: settings.aspect = way_setting<Aspect>(entry, text); break;
  }
}

// The table lists the settings in the order of their names, so that an
// entry is found by its name's number.
constexpr bool table_in_order() {
  for (std::size_t i = 0; i < std::size(setting_table); ++i) {
    if (static_cast<std::size_t>(setting_table[i].setting) != i) return false;
  }
  return true;
}
static_assert(table_in_order());

// A choice has its words, and nothing else has any.
constexpr bool words_only_for_choices() {
  for (const SettingEntry& entry : setting_table) {
    if ((entry.form == SettingForm::choice) == entry.words.empty()) return false;
  }
  return true;
}
static_assert(words_only_for_choices());

}  // namespace

Settings settings_from_environment(Refusals refusals) {
  Settings settings;
  for (const SettingEntry& entry : setting_table) {
    const std::optional<std::string> value = variable(entry.name);
    if (!value) continue;
    try {
      read_setting(settings, entry, *value);
    } catch (const Failure&) {
      if (refusals == Refusals::thrown) throw;
    }
  }
  if (settings.disk.empty()) settings.disk = disk_folder_for(executable_folder());
  return settings;
}

std::string setting_text(Setting setting) { return variable(setting_entry(setting).name).value_or(""); }

bool read_setting_text(Settings& settings, Setting setting, const std::string& text, std::string& why) {
  try {
    read_setting(settings, setting_entry(setting), text);
    return true;
  } catch (const Failure& failure) {
    why = failure.what();
    return false;
  }
}

std::string setting_values(const SettingEntry& entry) {
  if (entry.form != SettingForm::choice) return entry.values;
  std::string values;
  for (std::size_t i = 0; i < entry.words.size(); ++i) {
    if (i > 0) values += i + 1 < entry.words.size() ? ", " : " or ";
    values += entry.words[i];
    if (values.ends_with(':')) values += "PATH";
  }
  return values;
}

void print_settings_help(std::FILE* out) {
  constexpr std::size_t indent = 26;
  constexpr std::size_t width = 80;
  // Prints text from column indent on, wrapped at blanks to the width; the
  // first line begins after head.
  const auto print_wrapped = [out](std::string head, std::string_view text) {
    std::string line = std::move(head);
    line.resize(indent, ' ');
    std::size_t words = 0;
    while (!text.empty()) {
      const std::size_t end = std::min(text.find(' '), text.size());
      const std::string_view word = text.substr(0, end);
      text.remove_prefix(std::min(end + 1, text.size()));
      if (words > 0 && line.size() + 1 + word.size() > width) {
        std::fprintf(out, "%s\n", line.c_str());
        line.assign(indent, ' ');
        words = 0;
      }
      if (words++ > 0) line += ' ';
      line += word;
    }
    std::fprintf(out, "%s\n", line.c_str());
  };
  for (const SettingEntry& entry : setting_table) {
    print_wrapped("  " + std::string(entry.name), entry.help);
    std::string values = setting_values(entry);
    if (*entry.default_value != '\0') values += " (" + std::string(entry.default_value) + " by default)";
    print_wrapped("", values);
  }
}

}  // namespace orrery
