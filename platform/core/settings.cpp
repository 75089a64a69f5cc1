// The settings of a run, read from the environment so that a program started
// in place of this one inherits them.
#include "platform/settings.h"

#include <charconv>
#include <cstdlib>

#include "platform/core/disk_folder.h"
#include "platform/core/executable_folder.h"
#include "platform/failure.h"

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
    if (!is_seconds_text(*v)) throw Failure("ORRERY_CLOCK must be a number of seconds: '" + *v + "'");
    // from_chars reads a point as the decimal point in every locale.
    const std::string text = v->front() == '.' ? "0" + *v : *v;
    std::from_chars(text.data(), text.data() + text.size(), settings.clock_start_seconds);
  }
  if (auto v = variable("ORRERY_PRINTER")) settings.printer = *v;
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
