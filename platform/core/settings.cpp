// The settings of a run, read from the environment so that a program started
// in place of this one inherits them.
#include "platform/settings.h"

#include <locale.h>

#include <cerrno>
#include <cstdlib>

#include "platform/core/disk_folder.h"
#include "platform/core/executable_folder.h"
#include "platform/failure.h"
#include "platform/visible_text.h"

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

// A setting in seconds: low <= value < high, or low < value <= high when
// low_excluded. Anything else, a number too long to read included, is a
// Failure that says what is wanted.
double seconds_setting(const char* name, const std::string& text, const char* range, double low, double high,
                       bool low_excluded = false) {
  double value = 0;
  bool ok = is_seconds_text(text);
  if (ok) {
    // Read in the "C" locale, so that a point is the decimal point whatever
    // locale a back end has set for the terminal.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    char* end = nullptr;
    errno = 0;
    value = strtod_l(text.c_str(), &end, c_locale);
    ok = errno != ERANGE && end == text.c_str() + text.size();
    ok = ok && (low_excluded ? value > low && value <= high : value >= low && value < high);
  }
  if (!ok) {
    throw Failure(std::string(name) + " must be a number of seconds " + range + ", not '" + visible_text(text, 40) + "'");
  }
  return value;
}

bool is_sound_setting(const std::string& text) {
  return text == "auto" || text == "off" || (text.rfind("wav:", 0) == 0 && text.size() > 4);
}

// A whole number from 0 to 100, or nothing.
std::optional<int> volume_of(const std::string& text) {
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + (ch - '0');
  }
  if (value > 100) return std::nullopt;
  return value;
}

}  // namespace

Settings settings_from_environment() {
  Settings settings;
  if (auto v = variable("ORRERY_DISPLAY")) settings.display = *v;
  if (auto v = variable("ORRERY_KEYS")) settings.keys_path = *v;
  if (auto v = variable("ORRERY_DUMP")) settings.dump_path = *v;
  if (auto v = variable("ORRERY_LOG")) settings.log_path = *v;
  if (auto v = variable("ORRERY_CLOCK")) {
    settings.clock_start_seconds = seconds_setting("ORRERY_CLOCK", *v, "past midnight, below 86400", 0, 86'400);
  }
  if (auto v = variable("ORRERY_PRINTER")) settings.printer = *v;
  if (auto v = variable("ORRERY_PRINTER_TIMEOUT")) {
    settings.printer_timeout_ms =
        1000 * seconds_setting("ORRERY_PRINTER_TIMEOUT", *v, "above 0, at most 3600", 0, 3600, true);
  }
  if (auto v = variable("ORRERY_MENU")) settings.menu = *v;
  settings.disk = variable("ORRERY_DISK").value_or(disk_folder_for(executable_folder()));
  if (auto v = variable("ORRERY_SOUND")) {
    if (!is_sound_setting(*v)) throw Failure("unknown ORRERY_SOUND '" + *v + "' (auto, off or wav:PATH)");
    settings.sound = *v;
  }
  if (auto v = variable("ORRERY_VOLUME")) {
    const std::optional<int> volume = volume_of(*v);
    if (!volume) throw Failure("ORRERY_VOLUME must be a whole number from 0 to 100: '" + *v + "'");
    settings.volume = *volume;
  }
  if (auto v = variable("ORRERY_COLORS")) {
    if (*v != "auto" && *v != "truecolor" && *v != "256" && *v != "16") {
      throw Failure("ORRERY_COLORS must be truecolor, 256, 16 or auto: '" + *v + "'");
    }
    settings.colours = *v;
  }
  if (auto v = variable("ORRERY_GRAPHICS")) {
    if (*v != "auto" && *v != "sixel" && *v != "kitty" && *v != "symbols") {
      throw Failure("ORRERY_GRAPHICS must be auto, sixel, kitty or symbols: '" + *v + "'");
    }
    settings.graphics = *v;
  }
  return settings;
}

}  // namespace orrery
