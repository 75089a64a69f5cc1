// Escapes are written the way C writes them, so that a user can tell what
// byte stood there.
#include "platform/base/visible_text.h"

#include <array>
#include <cstdio>

#include "platform/base/codepage437.h"

namespace orrery {

namespace {

std::string escape(const char* format, unsigned value) {
  std::array<char, 16> buffer{};
  std::snprintf(buffer.data(), buffer.size(), format, value);
  return buffer.data();
}

// Whether bytes are the one UTF-8 form of ch that a terminal takes as it:
// the bytes decode to ch, so they are that form when they are as few.
bool is_shortest_form(char32_t ch, std::string_view bytes) {
  if ((ch >= 0xd800 && ch <= 0xdfff) || ch > 0x10ffff) return false;
  const std::size_t shortest = ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
  return bytes.size() == shortest;
}

}  // namespace

std::string visible_text(std::string_view text, std::size_t max_chars) {
  std::string shown;
  shown.reserve(text.size());
  std::size_t chars = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (chars == max_chars) {
      shown += "...";
      break;
    }
    const std::size_t start = pos;
    // Printable ASCII, most of any text, goes as it is, a run at a time.
    const auto printable_ascii = [&](std::size_t at) {
      const auto byte = static_cast<unsigned char>(text[at]);
      return byte >= 0x20 && byte < 0x7f;
    };
    std::size_t end = pos;
    while (end < text.size() && chars < max_chars && printable_ascii(end)) {
      ++end;
      ++chars;
    }
    if (end > pos) {
      shown.append(text.substr(pos, end - pos));
      pos = end;
      continue;
    }
    const std::optional<char32_t> ch = next_utf8(text, pos);
    if (ch && !is_shortest_form(*ch, text.substr(start, pos - start))) {
      // An overlong form or a surrogate: each byte is shown on its own and
      // counts as a character, so that the cut bounds the length in bytes.
      pos = start + 1;
      shown += escape("\\x%02x", static_cast<unsigned char>(text[start]));
    } else if (!ch) {
      shown += escape("\\x%02x", static_cast<unsigned char>(text[start]));
    } else if (*ch < 0x20 || *ch == 0x7f) {
      shown += escape("\\x%02x", static_cast<unsigned>(*ch));
    } else if (*ch >= 0x80 && *ch < 0xa0) {
      shown += escape("\\u%04x", static_cast<unsigned>(*ch));
    } else {
      shown.append(text.substr(start, pos - start));
    }
    ++chars;
  }
  return shown;
}

}  // namespace orrery
