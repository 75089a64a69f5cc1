// The check reads the ELF header, the program headers (the parts that are
// mapped) and the place of the section headers, which a linker writes at
// the end of the file.
#include "platform/base/module_file_check.h"

#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace orrery {
namespace {

template <class Header>
bool read_at(std::ifstream& in, std::uintmax_t offset, Header& header) {
  in.seekg(static_cast<std::streamoff>(offset));
  return static_cast<bool>(in.read(reinterpret_cast<char*>(&header), sizeof header));
}

std::string cut_short(std::uintmax_t size, std::uintmax_t needed) {
  return "is cut short (" + std::to_string(size) + " bytes of at least " + std::to_string(needed) +
         "): install it again";
}

}  // namespace

// Gives words that follow the file's name in load_module's message, or "" when every part the
// headers point to lies within the file's size.
std::string module_file_fault(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  std::ifstream in(file, std::ios::binary);
  if (error || !in) return "cannot be read";
  ElfW(Ehdr) header{};
  // Tested before the magic bytes, so that an empty or very short file is told as cut short and
  // not as something other than a module.
  if (size < sizeof header) return cut_short(size, sizeof header);
  if (!read_at(in, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "is not a module";
  // The entry size tells the word size: a 64-bit program expects 56 bytes, and a 32-bit module has
  // 32.
  if (header.e_type != ET_DYN || header.e_phentsize != sizeof(ElfW(Phdr))) return "is not a module of this machine";
  // Where the table ends: 9 entries of 56 bytes at offset 64 need 568 bytes.
  std::uintmax_t needed = header.e_phoff + std::uintmax_t{header.e_phnum} * header.e_phentsize;
  needed = std::max<std::uintmax_t>(needed, header.e_shoff + std::uintmax_t{header.e_shnum} * header.e_shentsize);
  if (needed > size) return cut_short(size, needed);
  for (ElfW(Half) i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) part{};
    if (!read_at(in, header.e_phoff + std::uintmax_t{i} * header.e_phentsize, part)) return cut_short(size, needed);
    // p_filesz and not p_memsz, since zero-filled data takes memory but no bytes in the file.
    needed = std::max<std::uintmax_t>(needed, std::uintmax_t{part.p_offset} + part.p_filesz);
  }
  return needed > size ? cut_short(size, needed) : "";
}

}  // namespace orrery
