// The orrery command: opens the disk's menu, or starts one program of the
// disk directly. The programs live in a folder of their own (libexec/orrery
// of an installation), found relative to this executable; elsewhere, as in
// the build tree, they are looked for on PATH.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gomenu/menu.h"
#include "gomenu/menu_items.h"
#include "platform/core/executable_folder.h"
#include "platform/core/program_search.h"
#include "platform/settings.h"
#include "platform/visible_text.h"

namespace {

std::string programs_folder() {
  const std::string own = orrery::executable_folder();
  if (own.empty()) return {};
  return (std::filesystem::path(own) / ORRERY_INSTALLED_PROGRAMS).lexically_normal().string();
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::optional<orrery::ProgramCommand> find(const std::string& command) {
  const char* menu = orrery::setting_entry(orrery::Setting::menu).name;
  return orrery::find_program(command, environment(menu), programs_folder(), environment("PATH"));
}

const gomenu::MenuItem* item_named(std::string_view name) {
  for (const gomenu::MenuItem& item : gomenu::menu_items) {
    if (item.program == name) return &item;
  }
  return nullptr;
}

void print_help() {
  std::printf(
      "orrery: the programs of one issue of the Orrery disk magazine.\n\n"
      "usage: orrery                      open the disk's menu\n"
      "       orrery PROGRAM [ARGUMENTS]  start one program of the disk directly\n"
      "       orrery --help | --version\n\n"
      "programs:\n");
  for (const gomenu::MenuItem& item : gomenu::menu_items) {
    const std::string name(item.program);
    const std::string line(item.line);
    const bool here = find(std::string(item.command)).has_value();
    std::printf("  %-10s %s%s\n", name.c_str(), line.c_str(), here ? "" : " (not installed)");
  }
  std::printf("  %-10s %s\n", "gomenu", "the disk's menu");
  std::printf(
      "\nclipview with no arguments shows the library SAMPLE, as from the menu.\n"
      "Each program answers --help; the settings are environment variables (see orrery(1)).\n");
}

int start(const std::string& command, const std::string& program) {
  const auto found = find(command);
  if (!found) {
    std::fprintf(stderr, "orrery: %s is not installed (looked in %s and on PATH)\n", program.c_str(),
                 programs_folder().c_str());
    return 1;
  }
  // Leaving the program opens the menu with the mark on it.
  if (program != "gomenu") ::setenv(gomenu::mark_variable, program.c_str(), 1);
  std::fflush(nullptr);
  orrery::exec_program(*found);
  std::fprintf(stderr, "orrery: cannot start %s\n", found->path.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return start("gomenu", "gomenu");
  const std::string& first = args.front();
  if (first == "--help" || first == "-h") {
    print_help();
    return 0;
  }
  if (first == "--version") {
    std::printf("orrery (Orrery) %s\n", ORRERY_VERSION);
    return 0;
  }
  const gomenu::MenuItem* item = item_named(first);
  if (item == nullptr && first != "gomenu") {
    std::fprintf(stderr, "orrery: no program '%s' on this disk (try --help)\n", orrery::visible_text(first, 40).c_str());
    return 2;
  }
  std::string command = item != nullptr && args.size() == 1 ? std::string(item->command) : first;
  for (std::size_t i = 1; i < args.size(); ++i) command += " " + args[i];
  return start(command, first);
}
