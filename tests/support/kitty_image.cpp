// Reading kitty graphics commands: ESC _ G keys ; payload ESC \.
#include "tests/support/kitty_image.h"

#include <zlib.h>

#include <cstdlib>

namespace orrery::testing {
namespace {

std::vector<std::uint8_t> base64_decode(const std::string& text, bool& ok) {
  std::vector<std::uint8_t> out;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    if (c >= '0' && c <= '9') value = c - '0' + 52;
    if (c == '+') value = 62;
    if (c == '/') value = 63;
    if (c == '=') continue;
    if (value < 0) {
      ok = false;
      continue;
    }
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<std::uint8_t>((bits >> count) & 0xFF));
    }
  }
  return out;
}

std::map<std::string, std::string> parse_keys(const std::string& text) {
  std::map<std::string, std::string> keys;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(',', at), text.size());
    const std::string pair = text.substr(at, end - at);
    const std::size_t equals = pair.find('=');
    if (equals != std::string::npos) keys[pair.substr(0, equals)] = pair.substr(equals + 1);
    at = end + 1;
  }
  return keys;
}

// The whole of a zlib stream inflated, and nothing after it; empty when
// the stream is broken or longer than limit.
std::vector<std::uint8_t> inflate_all(const std::vector<std::uint8_t>& data, std::size_t limit, std::string& fault) {
  std::vector<std::uint8_t> out(limit + 1);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return {};
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&stream, Z_FINISH);
  const std::size_t made = stream.total_out;
  const bool trailing = stream.avail_in != 0;
  inflateEnd(&stream);
  if (result != Z_STREAM_END || trailing || made > limit) {
    fault = "the data is not one whole zlib stream";
    return {};
  }
  out.resize(made);
  return out;
}

}  // namespace

int KittyTransmission::number(const std::string& key) const {
  const auto found = keys.find(key);
  return found == keys.end() ? -1 : std::atoi(found->second.c_str());
}

std::vector<KittyTransmission> read_kitty(const std::string& bytes) {
  std::vector<KittyTransmission> images;
  std::vector<std::string> payloads;
  bool more = false;
  for (std::size_t at = bytes.find("\x1b_G"); at != std::string::npos; at = bytes.find("\x1b_G", at + 1)) {
    const std::size_t end = bytes.find("\x1b\\", at);
    if (end == std::string::npos) break;
    const std::string command = bytes.substr(at + 3, end - at - 3);
    const std::size_t semicolon = command.find(';');
    const auto keys = parse_keys(command.substr(0, semicolon));
    const std::string payload = semicolon == std::string::npos ? "" : command.substr(semicolon + 1);
    if (!more) {
      images.push_back({keys, 0, 0, {}, ""});
      payloads.emplace_back();
    }
    images.back().chunks += 1;
    images.back().data_bytes += payload.size();
    payloads.back() += payload;
    const auto m = keys.find("m");
    more = m != keys.end() && m->second == "1";
  }
  for (std::size_t i = 0; i < images.size(); ++i) {
    KittyTransmission& image = images[i];
    bool ok = true;
    std::vector<std::uint8_t> data = base64_decode(payloads[i], ok);
    if (!ok) image.fault = "the payload is not base64";
    const auto o = image.keys.find("o");
    if (o != image.keys.end() && o->second == "z") {
      const int width = image.number("s");
      const int height = image.number("v");
      const std::size_t expected = width > 0 && height > 0 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 : 0;
      data = inflate_all(data, expected, image.fault);
    }
    image.pixels = std::move(data);
  }
  return images;
}

}  // namespace orrery::testing
