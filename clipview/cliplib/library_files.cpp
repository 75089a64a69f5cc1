// The library's files through the platform's DOS-style name matching.
#include "clipview/cliplib/library_files.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "clipview/library_format.h"
#include "platform/codepage437.h"
#include "platform/core/file_names.h"

namespace cliplib {
namespace {

namespace fs = std::filesystem;
using clipview::name_record_bytes;
using clipview::picture_record_bytes;

bool has_lower_case(const std::string& text) {
  for (const char ch : text) {
    if (ch >= 'a' && ch <= 'z') return true;
  }
  return false;
}

std::string whole_records_problem(const std::string& path, int record_bytes, const char* what) {
  const long long bytes = file_bytes(path);
  if (bytes % record_bytes == 0) return {};
  return path + ": " + std::to_string(bytes) + " bytes are not a whole number of " + std::to_string(record_bytes) +
         "-byte " + what + " records";
}

void cut_back(const std::string& path, long long bytes) {
  std::error_code ignored;
  if (fs::exists(path, ignored)) fs::resize_file(path, static_cast<std::uintmax_t>(bytes), ignored);
}

}  // namespace

LibraryFiles find_library(const std::string& base) {
  const std::string leaf = fs::path(base).filename().string();
  const bool lower = has_lower_case(leaf);
  return {base, orrery::resolve_output_name(base + (lower ? ".nam" : ".NAM")),
          orrery::resolve_output_name(base + (lower ? ".dat" : ".DAT"))};
}

long long file_bytes(const std::string& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return error ? 0 : static_cast<long long>(size);
}

std::vector<std::string> library_problems(const LibraryFiles& library) {
  std::vector<std::string> problems;
  for (const auto& path : {library.names, library.pictures}) {
    std::error_code error;
    if (!fs::exists(path, error)) {
      problems.push_back(path + ": no such file");
    } else if (!fs::is_regular_file(path, error)) {
      problems.push_back(path + ": not a file");
    }
  }
  if (!problems.empty()) return problems;
  for (const auto& problem : {whole_records_problem(library.names, name_record_bytes, "name"),
                              whole_records_problem(library.pictures, picture_record_bytes, "picture")}) {
    if (!problem.empty()) problems.push_back(problem);
  }
  const long long names = file_bytes(library.names) / name_record_bytes;
  const long long pictures = file_bytes(library.pictures) / picture_record_bytes;
  if (names != pictures) {
    problems.push_back(library.names + " holds " + std::to_string(names) + " names but " + library.pictures +
                       " " + std::to_string(pictures) + " pictures");
  }
  return problems;
}

std::string read_record(const std::string& path, long long k, int record_bytes) {
  std::string record(static_cast<std::size_t>(record_bytes), '\0');
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  in.seekg((k - 1) * record_bytes);
  if (in) in.read(record.data(), record_bytes);
  return record;
}

namespace {

// A name typed in UTF-8, in code page 437.
std::string cp437_name(const std::string& utf8_name) {
  std::string record;
  for (std::size_t pos = 0; pos < utf8_name.size();) {
    const auto ch = orrery::next_utf8(utf8_name, pos);
    const auto code = ch ? orrery::unicode_to_cp437(*ch) : std::nullopt;
    if (!code) throw std::runtime_error("the name \"" + utf8_name + "\" has a character that code page 437 lacks");
    record += static_cast<char>(*code);
  }
  return record;
}

}  // namespace

std::string name_record(const std::string& utf8_name) {
  std::string record = cp437_name(utf8_name);
  if (record.size() > static_cast<std::size_t>(name_record_bytes)) {
    throw std::runtime_error("the name \"" + utf8_name + "\" is " + std::to_string(record.size()) +
                             " bytes long; a name holds at most " + std::to_string(name_record_bytes));
  }
  record.resize(static_cast<std::size_t>(name_record_bytes), ' ');
  return record;
}

std::string name_record(const std::string& utf8_name, bool& cut) {
  std::string record = cp437_name(utf8_name);
  cut = record.size() > static_cast<std::size_t>(name_record_bytes);
  record.resize(static_cast<std::size_t>(name_record_bytes), ' ');
  return record;
}

void append_picture(const LibraryFiles& library, const std::string& name, const std::string& picture) {
  const long long names_before = file_bytes(library.names);
  const long long pictures_before = file_bytes(library.pictures);
  const auto append = [](const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
  };
  if (!append(library.names, name) || !append(library.pictures, picture)) {
    cut_back(library.names, names_before);
    cut_back(library.pictures, pictures_before);
    throw std::runtime_error("cannot write the library " + library.base + " (" + library.names + ", " +
                             library.pictures + ")");
  }
}

}  // namespace cliplib
