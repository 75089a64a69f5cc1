// The page's address as settings: each key read from the address's query
// and checked by the settings table before it is set.
#include "platform/backends/web/web_address_settings.h"

#include <emscripten.h>
#include <stdlib.h>

#include <string>
#include <string_view>

#include "platform/base/ascii_case.h"
#include "platform/base/settings.h"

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

EM_JS(void, web_tell_refusal, (const char* text), { Module.orrery.tell(UTF8ToString(text)); });

}  // namespace

void take_address_settings() {
  std::string refusals;
  for (const SettingEntry& entry : setting_table) {
    if (!entry.from_address) continue;
    const std::string_view name = entry.name;
    const std::string key = ascii_lower(name.substr(name.find('_') + 1));
    const int size = web_address_value_size(key.c_str());
    if (size == 0) continue;
    std::string value(static_cast<std::size_t>(size), '\0');
    web_address_value(key.c_str(), value.data(), size);
    value.resize(static_cast<std::size_t>(size - 1));
    std::string why;
    if (setting_allows(entry.setting, value, why)) {
      ::setenv(entry.name, value.c_str(), 1);
    } else {
      refusals += (refusals.empty() ? "Left out of the page's address: " : "; ") + why;
    }
  }
  if (!refusals.empty()) web_tell_refusal(refusals.c_str());
}

}  // namespace orrery
