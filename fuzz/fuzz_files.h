// What the fuzz targets that read files share: a folder of the fuzzer's own,
// made the working folder before the first input, and each input written to
// a file in it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace orrery_fuzz {

// Makes a fresh folder under the temporary folder and changes into it; its
// path. Aborts where it cannot.
inline std::string enter_fresh_folder() {
  std::string folder = (std::filesystem::temp_directory_path() / "orrery-fuzz-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr || chdir(folder.c_str()) != 0) std::abort();
  return folder;
}

// Writes the bytes to the file name in the working folder. Aborts where it
// cannot.
inline void write_file(const char* name, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

// Writes the text's bytes to the file name in the working folder.
inline void write_text(const char* name, const std::string& text) {
  write_file(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace orrery_fuzz
