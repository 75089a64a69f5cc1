// The makers' answers: JSON text, kept for the page to read.
#include "web/maker_answer.h"

#include <emscripten.h>

#include <cstdio>

namespace maker {
namespace {

// The one buffer behind each answer: a new answer overwrites it, so an earlier pointer must not be
// read again.
std::string result;

}  // namespace

const char* answer(std::string text) {
  result = std::move(text);
  return result.c_str();
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative, and they would
    // be escaped as controls.
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string json_list(const std::vector<std::string>& texts) {
  std::string out = "[";
  // Even an empty text adds its two quotes, so a size above 1 means an element came before.
  for (const auto& text : texts) out += (out.size() > 1 ? "," : "") + json_string(text);
  return out + "]";
}

std::string refused_json(const std::vector<std::string>& messages) {
  return "{\"ok\":false,\"messages\":" + json_list(messages) + "}";
}

}  // namespace maker

// Counts zero bytes inside the answer too, where a search for the closing zero would stop short.
extern "C" EMSCRIPTEN_KEEPALIVE int maker_result_size() { return static_cast<int>(maker::result.size()); }
