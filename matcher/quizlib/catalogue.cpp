// Reading the catalogue through matcher, writing it in the disk's form.
#include "matcher/quizlib/catalogue.h"

#include <filesystem>
#include <stdexcept>

#include "matcher/quizlib/matcher_reader.h"
#include "matcher/quizlib/quiz_text.h"
#include "platform/core/file_names.h"
#include "platform/core/input_file.h"
#include "platform/core/input_text.h"

namespace quizlib {
namespace {

namespace fs = std::filesystem;

// Turns a catalogue file into a Catalogue value and back into bytes. Reading goes over the file
// twice: matcher's own reader supplies the quizzes, a plain line reader the two free lines.
// Writing passes each name and file through catalogue_item, which quotes a text or gives nothing,
// while the free lines go out unchanged.
bool needs_quotes(const Text& text) {
  // front() and back() below need at least one character.
  if (text.empty()) return false;
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
  return text.find(',') != Text::npos || text.front() == '"' || blank(text.front()) || blank(text.back());
}

}  // namespace

Catalogue new_catalogue() {
  return {"Quizzes for matcher, listed by quizlib.", "The number of quizzes, then each quiz's name and file, then 0.", {}};
}

std::string folder_of(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  // A bare "UTILITY.DAT" has an empty parent path, which could not be opened as a folder, as
  // CatalogueLock does with this result.
  return parent.empty() ? std::string(".") : parent.string();
}

std::string catalogue_path(const std::string& argument) {
  std::error_code error;
  // With the error argument, a path that does not exist yet gives false instead of throwing, and
  // is then taken as a file name.
  if (fs::is_directory(argument, error)) {
    return orrery::resolve_output_name((fs::path(argument) / matcher::catalogue_name).lexically_normal().string());
  }
  return orrery::resolve_output_name(argument);
}

Catalogue read_catalogue(const std::string& path) {
  const fs::path file(path);
  const std::string leaf = file.filename().string();
  Catalogue catalogue;
  {
    MatcherReader reader(file.parent_path().string(), "");
    reader.load_catalogue(leaf);
    const auto& s = reader.state();
    // matcher's tables count from 1 and the vector from 0, so quiz 1 becomes quizzes[0].
    for (int i = 1; i <= orrery::round_int(s.quiz_count); ++i) catalogue.quizzes.push_back({s.quiz_names[i], s.quiz_files[i]});
  }
  // matcher passes over the two free lines; they are kept as they are.
  orrery::InputText text(leaf, orrery::read_input_file(path, "cannot open " + path));
  catalogue.first_line = text.read_line();
  catalogue.second_line = text.read_line();
  return catalogue;
}

std::optional<Text> catalogue_item(const Text& text) {
  // matcher's reader ends a line at CR or LF and the file at Ctrl-Z, quoted or not.
  if (text.find_first_of("\r\n\x1a") != Text::npos) return std::nullopt;
  if (!needs_quotes(text)) return text;
  // A double quote matters only once quotes are needed: Say "hi" was already returned as it is,
  // but "Hi", you is refused.
  if (text.find('"') != Text::npos) return std::nullopt;
  return "\"" + text + "\"";
}

std::string catalogue_bytes(const Catalogue& catalogue) {
  std::string bytes;
  const auto line = [&bytes](const Text& text) { bytes += text + "\r\n"; };
  line(catalogue.first_line);
  line(catalogue.second_line);
  // Taken from the list itself, so the count agrees with the lines below. matcher refuses a count
  // of 0, so a new catalogue needs a quiz before it is written.
  line(std::to_string(catalogue.quizzes.size()));
  for (const auto& entry : catalogue.quizzes) {
    const auto name = catalogue_item(entry.name);
    const auto file = catalogue_item(entry.file);
    if (!name) throw std::runtime_error("the name " + in_quotes(entry.name) + " needs double quotes around it and holds one");
    if (!file) throw std::runtime_error("the file name " + in_quotes(entry.file) + " needs double quotes around it and holds one");
    line(*name + "," + *file);
  }
  line("0");
  return bytes;
}

}  // namespace quizlib
