// The programs' titles, as their title screens give them.
#include "platform/backends/window/window_title.h"

#include <array>

namespace orrery {
namespace {

struct ProgramTitle {
  std::string_view program;
  std::string_view title;  // empty: the magazine's name alone
};

constexpr std::array<ProgramTitle, 6> program_titles{{
    {"orrery", ""},
    {"gomenu", ""},
    {"balancer", "Ledgerwise"},
    {"matcher", "Geodrill"},
    {"carols", "Carols"},
    {"clipview", "Clipview"},
}};

constexpr std::string_view magazine = "Orrery";
// An en dash between the parts, in UTF-8, as the desktop expects titles.
constexpr std::string_view separator = " \xE2\x80\x93 ";

}  // namespace

std::string window_title(std::string_view program) {
  for (const ProgramTitle& entry : program_titles) {
    if (entry.program != program) continue;
    if (entry.title.empty()) return std::string(magazine);
    return std::string(magazine) + std::string(separator) + std::string(entry.title);
  }
  return std::string(program);
}

std::string window_title(std::string_view program, std::string_view notice) {
  return window_title(program) + std::string(separator) + std::string(notice);
}

}  // namespace orrery
