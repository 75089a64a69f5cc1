// The page's module: the menu and the four programs of the disk in one run,
// which hands over from one to the next as they start each other; the first
// is the one the page's address names (#carols), else the menu. When a run
// ends (the menu left, a run-time failure shown) the menu starts again.
#include <emscripten.h>
#include <stdlib.h>

#include <array>
#include <string>
#include <vector>

#include "balancer/program.h"
#include "carols/program.h"
#include "clipview/program.h"
#include "gomenu/menu.h"
#include "gomenu/program.h"
#include "matcher/program.h"
#include "platform/backends/web/web_address_settings.h"
#include "platform/backends/web/web_backend.h"
#include "platform/base/ascii_case.h"
#include "platform/base/words.h"
#include "platform/program_main.h"

namespace {

const std::array<const orrery::Program*, 5> page_programs = {
    &orrery::gomenu_program, &orrery::balancer_program, &orrery::matcher_program, &orrery::carols_program,
    &orrery::clipview_program,
};

// The command that the page's address names ("carols", "clipview SAMPLE"),
// or "", into the buffer.
EM_JS(void, web_address_command, (char* command, int size),
      { stringToUTF8(Module.orrery.addressCommand(), command, size); });

const orrery::Program* program_named(const std::string& name) {
  for (const orrery::Program* program : page_programs) {
    if (orrery::same_but_case(name, program->info.name)) return program;
  }
  return nullptr;
}

}  // namespace

int main() {
  orrery::take_address_settings();
  std::array<char, 256> address{};
  web_address_command(address.data(), static_cast<int>(address.size()));
  std::vector<std::string> words = orrery::split_at_blanks(address.data());
  for (;;) {
    const orrery::Program* program = words.empty() ? nullptr : program_named(words.front());
    if (program == nullptr) {
      words = {"gomenu"};
      program = page_programs.front();
    }
    words.front() = program->info.name;
    std::string command;
    for (const std::string& word : words) command += (command.empty() ? "" : " ") + word;
    // Back in the menu, the mark is on the program left, however it began.
    if (program != page_programs.front()) ::setenv(gomenu::mark_variable, program->info.name, 1);
    orrery::page_program_started(command, program->info.name);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    orrery::run_programs(page_programs, static_cast<int>(words.size()), argv.data());
    words = {"gomenu"};
  }
}
