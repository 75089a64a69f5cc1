// cliplib add's rules, shared by the tool and the page's library maker.
#include "clipview/cliplib/picture_add.h"

#include <filesystem>
#include <stdexcept>

#include "clipview/library_format.h"
#include "platform/base/codepage437.h"
#include "platform/base/visible_text.h"

namespace cliplib {
namespace {

using clipview::label_bytes;
using clipview::name_record_bytes;

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

}  // namespace

std::string unreadable_picture(const std::string& path, const std::string& why) {
  return "cannot read " + path + " as a PNG picture: " + why;
}

std::string too_large_picture(const std::string& path, unsigned long long width_px, unsigned long long height_px) {
  return "cannot read " + path + ": a picture of " + std::to_string(width_px) + " x " + std::to_string(height_px) +
         " pixels is too large";
}

std::string shown_name(const std::string& record) {
  std::string text;
  const std::string name = trimmed(record);
  text.reserve(name.size());
  for (const char ch : name) {
    // Code page 437 is ASCII from the blank to the tilde.
    if (ch >= ' ' && ch <= '~') {
      text += ch;
      continue;
    }
    orrery::append_utf8(text, ch == '\0' ? U' ' : orrery::cp437_to_unicode(static_cast<std::uint8_t>(ch)));
  }
  return orrery::visible_text(text);
}

PictureName picture_name(const std::string& image_path, const std::optional<std::string>& typed) {
  PictureName name;
  bool cut = false;
  try {
    // A name that the user typed must fit; one taken from a long file name
    // is cut to fit, with a note.
    name.record = typed ? name_record(*typed) : name_record(std::filesystem::path(image_path).stem().string(), cut);
  } catch (const std::runtime_error& error) {
    // The name came from the file: say how to give another.
    if (typed) throw;
    throw std::runtime_error(std::string(error.what()) + " (give the picture a NAME after the file)");
  }
  if (cut) {
    name.notes.push_back("note: a name holds " + std::to_string(name_record_bytes) + " bytes, so the file's name was cut to \"" +
                         shown_name(name.record) + "\"");
  }
  if (trimmed(name.record).size() > static_cast<std::size_t>(label_bytes)) {
    name.notes.push_back("note: the label shows only \"" + shown_name(name.record.substr(0, label_bytes)) + "\"");
  }
  return name;
}

std::vector<std::string> add_picture(const LibraryFiles& library, const std::string& name_record,
                                     const std::string& picture_record) {
  std::vector<std::string> said;
  const std::string base = orrery::visible_text(library.base);
  // A library that does not exist yet starts empty; one whose files
  // disagree is left alone.
  const bool made = !std::filesystem::exists(library.names) && !std::filesystem::exists(library.pictures);
  LibraryLock lock(library, LibraryLock::Use::add);
  if (file_bytes(library.names) != 0 || file_bytes(library.pictures) != 0) {
    const auto problems = library_problems(library);
    if (!problems.empty()) throw std::runtime_error(problems.front() + " (cliplib check " + library.base + " tells more)");
  }
  if (file_bytes(library.names) / name_record_bytes >= 32767) throw std::runtime_error(library.base + " is full");
  lock.append_picture(name_record, picture_record);
  if (made) {
    said.push_back(base + ": made " + orrery::visible_text(library.names) + " and " +
                   orrery::visible_text(library.pictures));
  }
  const long long count = file_bytes(library.names) / name_record_bytes;
  said.push_back(base + ": picture " + std::to_string(count) + ", " + shown_name(name_record));
  return said;
}

}  // namespace cliplib
