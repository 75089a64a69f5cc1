// The orrery command: every program of the disk in one executable, which
// opens the disk's menu or starts one program directly. A program started
// from another (the menu and back) runs next in this same process, on the
// same display.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "disk_programs/disk_programs.h"
#include "gomenu/menu.h"
#include "gomenu/menu_items.h"
#include "orrery_build.h"
#include "platform/base/visible_text.h"
#include "platform/base/words.h"

namespace {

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
      "       orrery --list               name the programs, one a line\n"
      "       orrery --help | --version\n\n"
      "programs:\n");
  for (const gomenu::MenuItem& item : gomenu::menu_items) {
    const std::string name(item.program);
    const std::string line(item.line);
    std::printf("  %-10s %s\n", name.c_str(), line.c_str());
  }
  std::printf("  %-10s %s\n", "gomenu", "the disk's menu");
  std::printf(
      "\nclipview with no arguments shows the library SAMPLE, as from the menu.\n"
      "Each program answers --help; the settings are environment variables (see orrery(1)).\n");
}

const orrery::Program* program_named(std::string_view name) {
  for (const orrery::Program* program : orrery::disk_programs()) {
    if (name == program->info.name) return program;
  }
  return nullptr;
}

// The program with its command line, as the menu would start it: the words
// given, or the menu's own command line for the program when none are.
int start(const orrery::Program& program, std::vector<std::string> words) {
  // Leaving the program opens the menu with the mark on it.
  if (&program != orrery::disk_programs().front()) ::setenv(gomenu::mark_variable, program.info.name, 1);
  const gomenu::MenuItem* item = item_named(program.info.name);
  if (item != nullptr && words.empty()) {
    words = orrery::split_at_blanks(item->command);
    words.erase(words.begin());
  }
  return orrery::run_programs(orrery::disk_programs(), program, words);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  // Called by a program's name (a link to this command), it is that program.
  const std::string own_name = argc > 0 ? std::string(argv[0]).substr(std::string(argv[0]).rfind('/') + 1) : "";
  if (const orrery::Program* program = program_named(own_name)) {
    return orrery::run_programs(orrery::disk_programs(), *program, args);
  }
  if (args.empty()) return start(*orrery::disk_programs().front(), {});
  const std::string& first = args.front();
  if (first == "--help" || first == "-h") {
    print_help();
    return 0;
  }
  if (first == "--list") {
    for (const orrery::Program* program : orrery::disk_programs()) std::printf("%s\n", program->info.name);
    return 0;
  }
  if (first == "--version") {
    std::printf("orrery (Orrery) %s\n", ORRERY_VERSION);
    return 0;
  }
  const orrery::Program* program = program_named(first);
  if (program == nullptr) {
    std::fprintf(stderr, "orrery: no program '%s' on this disk (try --help)\n", orrery::visible_text(first, 40).c_str());
    return 2;
  }
  return start(*program, {args.begin() + 1, args.end()});
}
