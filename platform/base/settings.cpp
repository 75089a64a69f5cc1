// The settings of a run, read from the environment so that a program started
// in place of this one inherits them.
#include "platform/base/settings.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "platform/base/disk_folder.h"
#include "platform/base/executable_folder.h"
#include "platform/base/words.h"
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

// Whether text is one of the words of a choice's values ("auto, off or
// wav:PATH"), where a word ending in ":PATH" stands for that prefix and a
// path.
bool is_choice(std::string_view values, const std::string& text) {
  constexpr std::string_view path_word = "PATH";
  for (std::string word : split_at_blanks(values)) {
    if (word.ends_with(',')) word.pop_back();
    if (word == "or") continue;
    if (word.ends_with(":" + std::string(path_word))) {
      const std::string prefix = word.substr(0, word.size() - path_word.size());
      if (text.starts_with(prefix) && text.size() > prefix.size()) return true;
    } else if (text == word) {
      return true;
    }
  }
  return false;
}

bool in_range(const SettingEntry& entry, double value) {
  return (entry.low_included ? value >= entry.low : value > entry.low) &&
         (entry.high_included ? value <= entry.high : value < entry.high);
}

// A number of seconds from the environment, within the entry's range.
// Anything else, a number too long to read included, is a Failure that says
// what is wanted.
double seconds_setting(const SettingEntry& entry, const std::string& text) {
  double value = 0;
  bool ok = is_seconds_text(text);
  if (ok) {
    // Read in the "C" locale, so that a point is the decimal point whatever
    // locale a back end has set for the terminal.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    char* end = nullptr;
    errno = 0;
    value = strtod_l(text.c_str(), &end, c_locale);
    ok = errno != ERANGE && end == text.c_str() + text.size() && in_range(entry, value);
  }
  if (!ok) {
    throw Failure(std::string(entry.name) + " must be " + entry.values + ", not '" + visible_text(text, 40) + "'");
  }
  return value;
}

// A whole number from the environment, within the entry's range.
int whole_setting(const SettingEntry& entry, const std::string& text) {
  // No more digits than the range's top has, as the number is typed.
  bool ok = !text.empty() && text.size() <= std::to_string(static_cast<long long>(entry.high)).size();
  int value = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') {
      ok = false;
      break;
    }
    if (ok) value = value * 10 + (ch - '0');
  }
  if (!ok || !in_range(entry, value)) {
    throw Failure(std::string(entry.name) + " must be " + entry.values + ": '" + text + "'");
  }
  return value;
}

std::string choice_setting(const SettingEntry& entry, const std::string& text) {
  if (is_choice(entry.values, text)) return text;
  if (entry.setting == Setting::sound) {
    throw Failure("unknown " + std::string(entry.name) + " '" + text + "' (" + entry.values + ")");
  }
  throw Failure(std::string(entry.name) + " must be " + entry.values + ": '" + text + "'");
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

}  // namespace

Settings settings_from_environment() {
  Settings settings;
  for (const SettingEntry& entry : setting_table) {
    const std::optional<std::string> value = variable(entry.name);
    if (!value) continue;
    switch (entry.setting) {
      case Setting::display: settings.display = *value; break;
      case Setting::keys: settings.keys_path = *value; break;
      case Setting::dump: settings.dump_path = *value; break;
      case Setting::log: settings.log_path = *value; break;
      case Setting::clock: settings.clock_start_seconds = seconds_setting(entry, *value); break;
      case Setting::printer: settings.printer = *value; break;
      case Setting::printer_timeout: settings.printer_timeout_ms = 1000 * seconds_setting(entry, *value); break;
      case Setting::menu: settings.menu = *value; break;
      case Setting::menu_mark: break;  // the menu's own
      case Setting::disk: settings.disk = *value; break;
      case Setting::sound: settings.sound = choice_setting(entry, *value); break;
      case Setting::volume: settings.volume = whole_setting(entry, *value); break;
      case Setting::colours: settings.colours = choice_setting(entry, *value); break;
      case Setting::graphics: settings.graphics = choice_setting(entry, *value); break;
      case Setting::aspect: settings.aspect = choice_setting(entry, *value); break;
    }
  }
  if (settings.disk.empty()) settings.disk = disk_folder_for(executable_folder());
  return settings;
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
    std::string values = entry.values;
    if (*entry.default_value != '\0') values += " (" + std::string(entry.default_value) + " by default)";
    print_wrapped("", values);
  }
}

}  // namespace orrery
