// The locale of the terminal back end.
#include "platform/backends/terminal/terminal_locale.h"

#include <langinfo.h>

#include <clocale>
#include <string>

namespace orrery {
namespace {

bool locale_writes_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  const std::string name = codeset != nullptr ? codeset : "";
  return name == "UTF-8" || name == "utf8";
}

}  // namespace

// Only the character type is taken from the environment: the numbers and
// texts of the programs must not change with the user's locale.
bool choose_utf8_locale() {
  std::setlocale(LC_CTYPE, "");
  if (locale_writes_utf8()) return true;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && locale_writes_utf8()) return true;
  std::setlocale(LC_CTYPE, "");
  return false;
}

}  // namespace orrery
