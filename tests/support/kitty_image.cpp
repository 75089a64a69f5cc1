// Reading kitty graphics commands: ESC _ G keys ; payload ESC \.
#include "tests/support/kitty_image.h"

#include <png.h>

#include <cstdlib>

namespace orrery::testing {
namespace {

// Turns a byte stream into the images that its graphics commands carry. read_kitty first collects
// the commands and joins the payloads of continued ones; only then does it decode each joined
// payload with base64_decode and, going by the f key, take it as raw RGB or pass it to decode_png.
// Problems with an image are told in its fault text, not thrown, so the images after it are still
// read.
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
    // Padding adds no bits; fewer than eight bits left over at the end are dropped.
    if (c == '=') continue;
    if (value < 0) {
      ok = false;
      continue;
    }
    // Each character brings six bits, and a byte leaves as soon as eight are there: "TWFu" gives
    // 77, 97, 110.
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<std::uint8_t>((bits >> count) & 0xFF));
    }
  }
  return out;
}

// "a=T,f=100" gives a -> T and f -> 100. A piece without '=' is dropped, and a repeated key keeps
// its last value.
std::map<std::string, std::string> parse_keys(const std::string& text) {
  std::map<std::string, std::string> keys;
  std::size_t at = 0;
  while (at < text.size()) {
    // With no comma left, find gives npos and min makes that the end of the text, so the last pair
    // is read and the loop stops.
    const std::size_t end = std::min(text.find(',', at), text.size());
    const std::string pair = text.substr(at, end - at);
    const std::size_t equals = pair.find('=');
    if (equals != std::string::npos) keys[pair.substr(0, equals)] = pair.substr(equals + 1);
    at = end + 1;
  }
  return keys;
}

// A PNG file's pixels as RGB through libpng's simplified interface.
void decode_png(const std::vector<std::uint8_t>& file, KittyTransmission& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, file.data(), file.size()) == 0) {
    image.fault = "the payload is not a PNG file";
    return;
  }
  // Set before the buffer is sized, since PNG_IMAGE_SIZE depends on the format: three bytes a
  // pixel here.
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
    image.fault = std::string("the PNG file does not decode: ") + png.message;
    png_image_free(&png);
    return;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb = std::move(rgb);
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
    // A command without its terminator ends the reading and is not counted.
    if (end == std::string::npos) break;
    const std::string command = bytes.substr(at + 3, end - at - 3);
    const std::size_t semicolon = command.find(';');
    const auto keys = parse_keys(command.substr(0, semicolon));
    const std::string payload = semicolon == std::string::npos ? "" : command.substr(semicolon + 1);
    // more comes from the command before this one; a continuation adds its payload, and of its
    // keys only m is used.
    if (!more) {
      images.push_back({keys, 0, 0, 0, {}, ""});
      payloads.emplace_back();
    }
    images.back().chunks += 1;
    payloads.back() += payload;
    const auto m = keys.find("m");
    more = m != keys.end() && m->second == "1";
  }
  for (std::size_t i = 0; i < images.size(); ++i) {
    KittyTransmission& image = images[i];
    bool ok = true;
    std::vector<std::uint8_t> data = base64_decode(payloads[i], ok);
    if (!ok) image.fault = "the payload is not base64";
    const auto format = image.keys.find("f");
    if (image.keys.count("o") != 0) {
      image.fault = "compressed data, which this reader does not take";
    } else if (format != image.keys.end() && format->second == "100") {
      decode_png(data, image);
    } else if (format != image.keys.end() && format->second == "24") {
      image.width = image.number("s");
      image.height = image.number("v");
      // The sizes must match exactly: s=2 and v=2 need 12 bytes.
      if (image.width > 0 && image.height > 0 &&
          data.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3) {
        image.rgb = std::move(data);
      } else {
        image.fault = "the RGB data is not of the size given";
      }
    } else {
      image.fault = "a format this reader does not take";
    }
  }
  return images;
}

}  // namespace orrery::testing
