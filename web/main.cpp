// The page's module: the menu and the four programs of the disk in one run,
// which hands over from one to the next as they start each other; the first
// is the one the page's address names (#carols), else the menu. When a run
// ends (the menu left, a run-time failure shown) the page says so in a
// dialog, and the menu starts again once the reader asks for it.
#include <emscripten.h>
#include <stdlib.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "disk_programs/disk_programs.h"
#include "gomenu/menu.h"
#include "platform/backends/web/web_address_settings.h"
#include "platform/backends/web/web_backend.h"
#include "platform/base/ascii_case.h"
#include "platform/base/words.h"
#include "platform/program_main.h"

namespace {

// The programs the page has, the menu first.
const std::span<const orrery::Program* const> page_programs = orrery::disk_programs();

// The command that the page's address names ("carols", "clipview SAMPLE"),
// or "", into the buffer.
EM_JS(void, web_address_command, (char* command, int size),
      { stringToUTF8(Module.orrery.addressCommand(), command, size); });

// The page learns which programs it has: the addresses it takes.
EM_JS(void, web_programs, (const char* names), { Module.orrery.setPrograms(UTF8ToString(names).split(' ')); });

// The menu has ended (the reader left it): the page says so and waits
// for the reader to start it again.
EM_ASYNC_JS(void, web_menu_ended, (), { await Module.orrery.menuEnded(); });

// The failure's message on the page, until the reader goes back to the menu.
EM_ASYNC_JS(void, web_show_failure, (const char* message), { await Module.orrery.failure(UTF8ToString(message)); });

// A run refused before it began (its reason told beside the screen): the
// page says so and waits for the reader, so that the refusal is not
// repeated without end. The address's settings, checked before the first
// run, are not the cause.
void after_refused_start() { web_show_failure("The programs could not start: the reason is shown beside the screen."); }

const orrery::Program* program_named(const std::string& name) {
  for (const orrery::Program* program : page_programs) {
    if (orrery::same_but_case(name, program->info.name)) return program;
  }
  return nullptr;
}

// The dialog that follows a run, if any: the reader reads why it ended.
void after_run(const orrery::RunEnding& ending) {
  if (ending.reason == orrery::EndReason::error && !ending.failure.empty()) {
    web_show_failure(ending.failure.c_str());
  } else if (ending.reason == orrery::EndReason::program && ending.last == page_programs.front()) {
    web_menu_ended();
  }
}

}  // namespace

int main() {
  orrery::take_address_settings();
  std::vector<std::string> names;
  for (const orrery::Program* program : page_programs) names.emplace_back(program->info.name);
  web_programs(orrery::join_with_blanks(names).c_str());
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
    const std::string command = orrery::join_with_blanks(words);
    // Back in the menu, the mark is on the program left, however it began.
    if (program != page_programs.front()) ::setenv(gomenu::mark_variable, program->info.name, 1);
    orrery::page_program_started(command, program->info.name);
    orrery::RunEnding ending;
    const int status =
        orrery::run_programs(page_programs, *program, std::span<const std::string>(words).subspan(1), &ending);
    // A run that never began has no last program.
    if (status != 0 && ending.last == nullptr) after_refused_start();
    else after_run(ending);
    // A program that the run did not hand over to (words it answers as a
    // process of its own would: matcher given a word) starts as the next
    // run, as the process would be replaced by it; after any other end the
    // menu starts.
    words = orrery::split_at_blanks(ending.reason == orrery::EndReason::started ? ending.next_command : "gomenu");
  }
}
