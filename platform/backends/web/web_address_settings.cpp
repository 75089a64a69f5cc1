// The page's address as settings: each key read from the address's query
// and checked by the settings table before it is set.
#include "platform/backends/web/web_address_settings.h"

#include <emscripten.h>
#include <stdlib.h>

#include <string>
#include <string_view>

#include "platform/base/ascii_case.h"
#include "platform/base/settings.h"
#include "platform/base/visible_text.h"

namespace orrery {

namespace {

// The bytes of the address's value for key with its closing nul, or 0 where
// the address has none.
EM_JS(int, web_address_value_size, (const char* key), {
  const query = new URLSearchParams(location.search);
  const name = UTF8ToString(key);
  return query.has(name) ? lengthBytesUTF8(query.get(name)) + 1 : 0;
});

EM_JS(void, web_address_value, (const char* key, char* value, int size), {
  stringToUTF8(new URLSearchParams(location.search).get(UTF8ToString(key)), value, size);
});

// A refused key leaves the address, so that a reload does not bring it
// back.
EM_JS(void, web_drop_address_key, (const char* key), {
  const address = new URL(location.href);
  address.searchParams.delete(UTF8ToString(key));
  history.replaceState(history.state, "", address.pathname + address.search + address.hash);
});

EM_JS(void, web_tell_refusals, (const char* text), { Module.orrery.tell(UTF8ToString(text)); });

// Why a value that the setting takes is still not taken from an address:
// a link must not choose a file for the page to write, which could be one
// of the reader's own.
std::string address_refusal(Setting setting, const std::string& key, const std::string& value) {
  Settings read;
  std::string why;
  if (!read_setting_text(read, setting, value, why)) return "The address's " + key + " is left out: " + why;
  const bool printer_file = setting == Setting::printer && !read.printer.starts_with('|');
  const bool sound_file = setting == Setting::sound && read.sound.way == SoundWay::wav;
  if (!printer_file && !sound_file) return "";
  return "An address cannot choose a file for the page to write (" + key + "=" + visible_text(value, 40) +
         "): " + (printer_file ? "printouts go to lpt1.txt" : "the sound plays") + " as usual.";
}

}  // namespace

void take_address_settings() {
  std::string told;
  for (const SettingEntry& entry : setting_table) {
    if (!entry.from_address) continue;
    const std::string_view name = entry.name;
    const std::string key = ascii_lower(name.substr(name.find('_') + 1));
    const int size = web_address_value_size(key.c_str());
    if (size == 0) continue;
    std::string value(static_cast<std::size_t>(size), '\0');
    web_address_value(key.c_str(), value.data(), size);
    value.resize(static_cast<std::size_t>(size - 1));
    const std::string refusal = address_refusal(entry.setting, key, value);
    if (refusal.empty()) {
      ::setenv(entry.name, value.c_str(), 1);
      continue;
    }
    web_drop_address_key(key.c_str());
    told += (told.empty() ? "" : " ") + refusal + (refusal.ends_with('.') ? "" : ".");
  }
  if (!told.empty()) web_tell_refusals(told.c_str());
}

}  // namespace orrery
